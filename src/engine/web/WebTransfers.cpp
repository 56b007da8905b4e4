/*
 * Runs HTTP transfers with libcurl on one thread of its own and delivers their results on the main
 * thread. Start builds a Transfer and queues an Add command; Run takes the commands, drives curl
 * and lets the callbacks fill the Transfer with headers and body pieces. Poll, once per frame,
 * moves these to the request and its handler, and completes the request when the transfer has
 * finished. The main thread steers a started transfer only through commands, because curl's
 * handles must not be used from two threads at once. `commandMutex` guards the queue and the stop
 * flag; each Transfer's mutex guards what its two sides exchange.
 */
#include "engine/web/WebTransfers.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"

namespace Engine {

namespace {

// One redirect more than this ends the transfer with a curl error, reported as a ConnectionError.
constexpr long kMaxRedirects = 10;
// The longest sleep of the transfer thread; Tell and the destructor cut it short with a wakeup.
constexpr int kIdleWaitMilliseconds = 1000;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// The caller owns the returned form and must keep it until the easy handle is gone. Curl copies
// names and data, and the explicit size lets the data hold zero bytes.
curl_mime* MakeForm(CURL* easy, const WebForm& form) {
    curl_mime* mime = curl_mime_init(easy);
    for (const WebForm::Part& part : form.parts) {
        curl_mimepart* field = curl_mime_addpart(mime);
        curl_mime_name(field, part.name.c_str());
        curl_mime_data(field, reinterpret_cast<const char*>(part.data.data()), part.data.size());
        if (!part.fileName.empty()) {
            curl_mime_filename(field, part.fileName.c_str());
        }
        if (!part.contentType.empty()) {
            curl_mime_type(field, part.contentType.c_str());
        }
    }
    return mime;
}

}  // namespace

// Runs on the main thread, before the transfer thread knows of the object. Curl keeps the
// addresses of `errorText` and of the Transfer itself, so the object must not move afterwards.
Transfer::Transfer(WebRequest& request) : easy(curl_easy_init()) {
    if (!easy) {
        Throw("Cannot make a transfer for {}", request.url);
    }
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Keeps curl from using signals for its timeouts, which do not go well with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfers::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebTransfers::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (request.timeout > 0) {
        // Curl takes 0 as no limit, so a tiny timeout is raised to one millisecond: 2.5 seconds
        // gives 2500, while 0.0004 would be cut to 0 and becomes 1.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(request.timeout * 1000)));
    }

    const WebRequest::Body& body = request.body;
    if (body.multipart) {
        mime = MakeForm(easy, body.form);
        // Curl writes the multipart Content-Type with its boundary itself, so no content type is
        // added on this path.
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
    } else if (body.method != "GET") {
        // The size has to be set before the data: COPYPOSTFIELDS copies that many bytes, and
        // without it would stop at the first zero byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.data.size()));
        // An empty body still needs a non-null pointer, because with null curl would ask a read
        // callback for the body.
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS,
                         body.data.empty() ? "" : reinterpret_cast<const char*>(body.data.data()));
        if (body.method != "POST") {
            // Replaces only the method word; a PUT is sent by the same path as a POST body.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, body.method.c_str());
        }
        if (!body.contentType.empty()) {
            headers = curl_slist_append(headers, ("Content-Type: " + body.contentType).c_str());
        }
    }
    // Sending the body at once saves a round trip; every server that we speak to takes it.
    headers = curl_slist_append(headers, "Expect:");
    for (const auto& [name, value] : request.headers) {
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    // Curl does not copy the list, so it has to live as long as the handle uses it.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
}

// The easy handle goes first because it still refers to the form and the header list.
Transfer::~Transfer() {
    curl_easy_cleanup(easy);
    curl_mime_free(mime);
    curl_slist_free_all(headers);
}

WebTransfers::WebTransfers() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        Throw("Cannot start the transfer library");
    }
    // The multi handle must exist before the thread starts, since Run uses it at once.
    multi = curl_multi_init();
    thread = std::thread([this] { Run(); });
    polling = Runtime::On(FramePhase::EarlyUpdate).Add([this] { Poll(); });
}

WebTransfers::~WebTransfers() {
    {
        std::lock_guard lock(commandMutex);
        stopping = true;
    }
    // Without the wakeup the join could wait until the idle sleep runs out.
    curl_multi_wakeup(multi);
    thread.join();
    for (const auto& request : active) {
        // Callers may hold a request longer than this service lives. Dropping its transfer here
        // lets the easy handle be cleaned up before curl's global cleanup.
        request->transfer.reset();
    }
    active.clear();
    commands.clear();
    curl_multi_cleanup(multi);
    curl_global_cleanup();
}

void WebTransfers::Start(std::shared_ptr<WebRequest> request) {
    auto transfer = std::make_shared<Transfer>(*request);
    request->transfer = transfer;
    // Keeps the request alive until Poll has completed it, even if the caller drops its own
    // pointer.
    active.push_back(std::move(request));
    Tell(Command::Add, std::move(transfer));
}

void WebTransfers::Abort(WebRequest& request) {
    auto transfer = std::static_pointer_cast<Transfer>(request.transfer);
    if (!transfer) {
        return;
    }
    {
        std::lock_guard lock(transfer->mutex);
        // Set before the Stop command is queued, so a body piece arriving in between is already
        // turned away and Complete reports an abort.
        transfer->aborted = true;
    }
    Tell(Command::Stop, std::move(transfer));
}

void WebTransfers::Tell(Command command, std::shared_ptr<Transfer> transfer) {
    {
        std::lock_guard lock(commandMutex);
        commands.emplace_back(command, std::move(transfer));
    }
    // A wakeup sent while the thread is not waiting is kept and ends its next wait at once, so a
    // command does not sit through the idle time.
    curl_multi_wakeup(multi);
}

void WebTransfers::Run() {
    std::vector<std::pair<Command, std::shared_ptr<Transfer>>> taken;
    for (;;) {
        {
            std::lock_guard lock(commandMutex);
            if (stopping) {
                break;
            }
            // Takes the whole queue in one step, leaving an empty one, so that commands are obeyed
            // without holding the mutex and Tell never waits for curl.
            taken.swap(commands);
        }
        for (const auto& [command, transfer] : taken) {
            Obey(command, transfer);
        }
        // Drops the references too, so that the thread does not keep ended transfers alive while
        // it sleeps.
        taken.clear();

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                const auto found = running.find(message->easy_handle);
                if (found != running.end()) {
                    // The result is passed by value because the message does not outlive the
                    // removal of its handle from the multi handle, which Finish does first.
                    Finish(*found->second, message->data.result);
                }
            }
        }
        curl_multi_poll(multi, nullptr, 0, kIdleWaitMilliseconds, nullptr);
    }
    // Handles must leave the multi handle before they are cleaned up, and clearing `running` may
    // drop the last reference to them.
    for (const auto& [easy, transfer] : running) {
        curl_multi_remove_handle(multi, easy);
    }
    running.clear();
}

void WebTransfers::Obey(Command command, const std::shared_ptr<Transfer>& transfer) {
    switch (command) {
        case Command::Add:
            // Aborted before the thread got to it: the transfer is marked finished without
            // touching the network, so Poll still completes the request. The Stop command queued
            // behind it then finds nothing running.
            if (transfer->aborted) {
                std::lock_guard lock(transfer->mutex);
                transfer->finished = true;
                transfer->outcome = CURLE_ABORTED_BY_CALLBACK;
                return;
            }
            running.emplace(transfer->easy, transfer);
            curl_multi_add_handle(multi, transfer->easy);
            return;
        case Command::Resume:
            if (running.contains(transfer->easy)) {
                // Unpausing can call OnData straight away, which locks the transfer's mutex, so
                // that mutex must not be held here.
                curl_easy_pause(transfer->easy, CURLPAUSE_CONT);
            }
            return;
        case Command::Stop:
            // The transfer may have ended by itself while the command was queued; then there is
            // nothing left to stop.
            if (running.contains(transfer->easy)) {
                Finish(*transfer, CURLE_ABORTED_BY_CALLBACK);
            }
            return;
    }
}

void WebTransfers::Finish(Transfer& transfer, CURLcode outcome) {
    curl_multi_remove_handle(multi, transfer.easy);
    {
        std::lock_guard lock(transfer.mutex);
        // A response without a body never reaches OnData, so its status is read here.
        if (!transfer.statusKnown) {
            curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &transfer.responseCode);
            transfer.statusKnown = true;
        }
        transfer.finished = true;
        transfer.outcome = outcome;
    }
    running.erase(transfer.easy);
}

// Called by curl on the transfer thread. Any return value other than `length`, apart from the
// pause code, ends the transfer with a write error.
size_t WebTransfers::OnData(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    std::lock_guard lock(transfer.mutex);
    if (transfer.refused || transfer.aborted) {
        return CURL_WRITEFUNC_ERROR;
    }
    // The first body piece belongs to the final response, so its status and length are settled by
    // now. The length stays -1 when none was announced.
    if (!transfer.statusKnown) {
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &transfer.responseCode);
        curl_off_t announced = -1;
        curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        transfer.contentLength = announced;
        transfer.statusKnown = true;
    }
    // Tested before the piece is added, so the backlog may pass the limit by part of one piece.
    // The paused piece is not stored, or it would arrive twice after the resume.
    if (transfer.backlog >= WebTransfers::kMaxBacklog) {
        // The main thread is behind: the library keeps this piece and offers it again once we resume.
        transfer.paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    transfer.pieces.emplace_back(reinterpret_cast<const uint8_t*>(data),
                                 reinterpret_cast<const uint8_t*>(data) + length);
    transfer.backlog += length;
    return length;
}

size_t WebTransfers::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    const std::string_view line(data, length);
    std::lock_guard lock(transfer.mutex);
    if (line.starts_with("HTTP/")) {
        // A redirect or an interim answer came before: only the last response's headers count.
        transfer.responseHeaders.clear();
        return length;
    }
    // Only the first colon splits the line: "X-Time: 10:30\r\n" gives "X-Time" and "10:30", with
    // the line end trimmed off. The blank line that closes the headers has no colon and is
    // skipped.
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        transfer.responseHeaders.emplace_back(Trimmed(line.substr(0, colon)), Trimmed(line.substr(colon + 1)));
    }
    return length;
}

void WebTransfers::Poll() {
    if (active.empty()) {
        return;
    }
    // Completions may send new requests; they are polled from the next frame on.
    std::vector<std::shared_ptr<WebRequest>> polled = active;
    for (const auto& request : polled) {
        auto transfer = std::static_pointer_cast<Transfer>(request->transfer);
        if (transfer && Deliver(*request, *transfer)) {
            // `polled` still holds the request, so erasing it from `active` does not destroy it
            // before Complete runs.
            std::erase(active, request);
            Complete(*request, *transfer);
        }
    }
}

// Returns whether the transfer has ended. Pieces and `finished` are read under one lock, and none
// are added after the end, so true means that this batch was the last.
bool WebTransfers::Deliver(WebRequest& request, Transfer& transfer) {
    std::deque<Bytes> pieces;
    bool resume = false;
    bool finished = false;
    {
        std::lock_guard lock(transfer.mutex);
        // Only the swap needs the lock; the handler then works through the pieces while the
        // transfer thread goes on receiving.
        pieces.swap(transfer.pieces);
        transfer.backlog = 0;
        // Clears the flag as it reads it, so each pause is answered by at most one Resume.
        resume = std::exchange(transfer.paused, false);
        finished = transfer.finished;
        // Holds back the status and headers until the final response is certain, so those of a
        // redirect on the way do not show.
        if (transfer.statusKnown) {
            request.responseCode = transfer.responseCode;
            request.responseHeaders = transfer.responseHeaders;
        }
        // The request's own length doubles as the mark that the handler was told: once it is above
        // 0, this does not run again. It comes before the first ReceiveData.
        if (transfer.statusKnown && request.contentLength == 0 && transfer.contentLength > 0) {
            request.contentLength = static_cast<uint64_t>(transfer.contentLength);
            request.handler->ReceiveContentLength(request.contentLength);
        }
    }
    bool refused = false;
    for (const Bytes& piece : pieces) {
        if (transfer.refused) {
            break;
        }
        // Starts as false, so a piece counts as accepted only when the handler returned true. A
        // refused piece is still counted in `downloadedBytes`.
        bool taken = false;
        Guarded([&] { taken = request.handler->ReceiveData(piece); });
        request.downloadedBytes += piece.size();
        if (!taken) {
            std::lock_guard lock(transfer.mutex);
            transfer.refused = true;
            refused = true;
        }
    }
    // A refusal outranks a resume, as the rest of the body is no longer wanted. When the transfer
    // has already finished there is nothing to stop, and Complete reports the refusal.
    if (refused && !finished) {
        Tell(Command::Stop, std::static_pointer_cast<Transfer>(request.transfer));
    } else if (resume) {
        Tell(Command::Resume, std::static_pointer_cast<Transfer>(request.transfer));
    }
    return finished;
}

void WebTransfers::Complete(WebRequest& request, Transfer& transfer) {
    const auto self = request.shared_from_this();
    // Refusal and abort are tested before the outcome because both make curl end with an error of
    // its own, which would hide the real cause.
    if (transfer.refused) {
        request.result = WebResult::DataProcessingError;
        request.error = "The download handler refused the data";
    } else if (transfer.aborted) {
        request.result = WebResult::ConnectionError;
        request.error = "Request aborted";
    } else if (transfer.outcome != CURLE_OK) {
        request.result = WebResult::ConnectionError;
        // Curl fills the buffer only for some errors; otherwise the general text for the code is
        // used.
        request.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(transfer.outcome);
    } else if (request.responseCode >= 400) {
        request.result = WebResult::ProtocolError;
        request.error = fmt::format("HTTP/1.1 {}", request.responseCode);
    } else {
        request.result = WebResult::Success;
    }
    // From here on an Abort, even from the callbacks below, does nothing. Poll's own pointer keeps
    // `transfer` valid.
    request.transfer.reset();
    Guarded([&] { request.handler->CompleteContent(); });
    // Taken into a local so that what the callback captured, perhaps the request itself, is
    // released after the call.
    if (auto completed = std::move(request.completed)) {
        Guarded([&] { completed(request); });
    }
}

}  // namespace Engine
