#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/object/TypeBuilder.h"
#include "engine/web/DownloadHandler.h"

namespace Engine {

enum class WebResult {
    InProgress,
    Success,
    ConnectionError,      ///< No answer: the peer could not be reached, the time ran out, or the request was aborted.
    ProtocolError,        ///< An answer with a status of 400 or more.
    DataProcessingError,  ///< The download handler refused the body.
};

/// The parts of a multipart form.
struct WebForm {
    static void Describe(TypeBuilder<WebForm>& type);

    struct Part {
        std::string name;
        Bytes data;
        std::string fileName;  ///< Empty for a plain field.
        std::string contentType;
    };

    void AddField(std::string name, std::string value);
    void AddFile(std::string name, Bytes data, std::string fileName,
                 std::string contentType = "application/octet-stream");

    std::vector<Part> parts;
};

class WebTransfers;
struct Transfer;

/// One HTTP or HTTPS request. Only http and https are spoken, also after a redirect, and TLS peers are verified.
/// The transfer runs on the engine's transfer thread; the body, the completion and the callback reach the main
/// thread while the frame polls transfers. A sent request stays alive until its completion has been delivered.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static void Describe(TypeBuilder<WebRequest>& type);

    using Completion = std::function<void(WebRequest&)>;

    /// Percent-encodes all but the unreserved characters, as form data expects.
    static std::string Escape(std::string_view text);

    static std::shared_ptr<WebRequest> Get(std::string url);
    /// A form-encoded POST of the fields, escaped here.
    static std::shared_ptr<WebRequest> Post(std::string url,
                                            const std::vector<std::pair<std::string, std::string>>& fields);
    /// A POST of a body that is already encoded as `contentType`.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);
    static std::shared_ptr<WebRequest> Post(std::string url, WebForm form);
    static std::shared_ptr<WebRequest> Put(std::string url, Bytes body);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    /// Before Send.
    void SetHeader(std::string name, std::string value);
    /// The whole transfer's limit in seconds; 0, the default, sets none.
    void SetTimeout(double seconds);
    /// Without one, the body is kept in memory and read through Data and Text.
    void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler);

    /// Starts the transfer; `completed` is called once on the main thread when it has ended, however it ended.
    void Send(Completion completed = {});
    /// Ends a running transfer as a connection error. Its completion still comes.
    void Abort();

    const std::string& Url() const { return url; }
    bool IsDone() const { return result != WebResult::InProgress; }
    WebResult Result() const { return result; }
    /// The HTTP status, or 0 when none came.
    long ResponseCode() const { return responseCode; }
    /// What went wrong, or empty on success.
    const std::string& Error() const { return error; }
    /// Empty when no response header of that name (in any case) came.
    std::string ResponseHeader(std::string_view name) const;

    /// Bytes of the body delivered so far, and the announced length, or 0 when none was announced.
    uint64_t DownloadedBytes() const { return downloadedBytes; }
    uint64_t ContentLength() const { return contentLength; }
    /// From 0 to 1; 0 while the length is unknown and the transfer runs.
    float DownloadProgress() const;

    /// The body, when no download handler was set.
    const Bytes& Data() const;
    std::string_view Text() const { return AsText(Data()); }

private:
    friend class WebTransfers;
    friend struct Transfer;

    struct Body {
        std::string method = "GET";
        Bytes data;
        std::string contentType;
        WebForm form;
        bool multipart = false;
    };

    WebRequest(std::string url, Body body);

    std::string url;
    Body body;
    std::vector<std::pair<std::string, std::string>> headers;
    double timeout = 0;
    std::shared_ptr<DownloadHandler> handler;
    std::shared_ptr<BufferDownloadHandler> buffer;
    Completion completed;

    bool sent = false;
    WebResult result = WebResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    uint64_t downloadedBytes = 0;
    uint64_t contentLength = 0;
    std::shared_ptr<void> transfer;  ///< The transfer thread's record, while it runs.
};

}  // namespace Engine
