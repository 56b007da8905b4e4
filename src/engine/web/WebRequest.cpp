/*
 * Builds HTTP requests, hands them to the transfer service and answers questions about their
 * outcome. The Get, Post and Put factories fill a Body, the setters add options, and Send passes
 * the request to WebTransfers, which reads all of this once as the transfer is made; later changes
 * to headers or timeout have no effect. WebTransfers writes the result fields back on the main
 * thread, so the accessors here take no lock.
 */
#include "engine/web/WebRequest.h"

#include <cctype>

#include "engine/base/Error.h"
#include "engine/base/Service.h"
#include "engine/web/WebTransfers.h"

namespace Engine {

namespace {

bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Works byte by byte, so a UTF-8 character of two bytes becomes two escapes. A space turns into
// %20, not a plus sign: "a b&c" gives "a%20b%26c".
std::string FormEscaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            escaped += c;
        } else {
            // The high four bits come first: byte 0x26 gives index 2, then 6, hence "%26".
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 15];
        }
    }
    return escaped;
}

}  // namespace

void WebForm::AddField(std::string name, std::string value) {
    // The empty file name and content type mark a plain field; MakeForm then sets neither on the
    // part.
    parts.push_back({std::move(name), ToBytes(value), {}, {}});
}

void WebForm::AddFile(std::string name, Bytes data, std::string fileName, std::string contentType) {
    parts.push_back({std::move(name), std::move(data), std::move(fileName), std::move(contentType)});
}

WebRequest::WebRequest(std::string url, Body body) : url(std::move(url)), body(std::move(body)) {}

WebRequest::~WebRequest() = default;

std::string WebRequest::Escape(std::string_view text) {
    return FormEscaped(text);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url,
                                             const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string encoded;
    for (const auto& [name, value] : fields) {
        // The separator goes before each pair but the first, so {a: 1, b: 2} becomes "a=1&b=2".
        // Names and values are escaped, so an '&' or '=' inside them cannot split a pair.
        if (!encoded.empty()) {
            encoded += '&';
        }
        encoded += FormEscaped(name);
        encoded += '=';
        encoded += FormEscaped(value);
    }
    return Post(std::move(url), std::move(encoded), "application/x-www-form-urlencoded");
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string data, std::string contentType) {
    return std::shared_ptr<WebRequest>(new WebRequest(
        std::move(url), {.method = "POST", .data = ToBytes(data), .contentType = std::move(contentType)}));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, WebForm form) {
    return std::shared_ptr<WebRequest>(
        new WebRequest(std::move(url), {.method = "POST", .form = std::move(form), .multipart = true}));
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, Bytes data) {
    return std::shared_ptr<WebRequest>(new WebRequest(
        std::move(url), {.method = "PUT", .data = std::move(data), .contentType = "application/octet-stream"}));
}

void WebRequest::SetHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetTimeout(double seconds) {
    timeout = seconds;
}

void WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> newHandler) {
    handler = std::move(newHandler);
}

void WebRequest::Send(Completion whenCompleted) {
    if (sent) {
        Throw("The request for {} was already sent", url);
    }
    sent = true;
    completed = std::move(whenCompleted);
    // The handler must exist before Start, since delivery calls it without a check. `buffer` is
    // set only on this path, which is why Data stays empty for a request with its own handler.
    if (!handler) {
        buffer = std::make_shared<BufferDownloadHandler>();
        handler = buffer;
    }
    Service<WebTransfers>().Start(shared_from_this());
}

void WebRequest::Abort() {
    // `transfer` is set from Start until completion, so an abort before Send or after the end does
    // nothing.
    if (auto* transfers = ExistingService<WebTransfers>(); transfers && transfer) {
        transfers->Abort(*this);
    }
}

std::string WebRequest::ResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : responseHeaders) {
        // The sizes are compared first because std::equal reads as many characters of `name` as
        // `key` has.
        if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            return value;
        }
    }
    return {};
}

float WebRequest::DownloadProgress() const {
    if (result == WebResult::Success) {
        return 1.0f;
    }
    // Guards the division while no length is known. Afterwards 50 of 200 bytes gives 0.25, and a
    // failed transfer keeps the fraction it reached.
    if (contentLength == 0) {
        return 0.0f;
    }
    return std::min(1.0f,
                    static_cast<float>(static_cast<double>(downloadedBytes) / static_cast<double>(contentLength)));
}

const Bytes& WebRequest::Data() const {
    // Static, so the returned reference stays valid when there is no buffer.
    static const Bytes kNone;
    return buffer ? buffer->Data() : kNone;
}

}  // namespace Engine
