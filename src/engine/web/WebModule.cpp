/*
 * Makes the web types known to the type registry. RegisterWebTypes adds the types and the result
 * enum, and the Describe functions give each type its name and its callable members. Small lambdas
 * stand where a member's signature or return type does not suit a direct binding, such as a view,
 * a wide integer or an argument with a default.
 */
#include "engine/web/WebModule.h"

#include "engine/object/TypeRegistry.h"
#include "engine/web/WebRequest.h"

namespace Engine {

void WebForm::Describe(TypeBuilder<WebForm>& type) {
    type.Named("Engine.WebForm");
    type.Constructor<>();
    type.Method("AddField", [](WebForm& form, std::string name, std::string value) {
        form.AddField(std::move(name), std::move(value));
    });
    // The content arrives as a string and is turned into bytes here. The defaults belong to the
    // last two arguments, so a call with only a name and data yields a part with file name
    // "file.dat".
    type.Method("AddBinaryData",
                [](WebForm& form, std::string name, std::string data, std::string fileName, std::string contentType) {
                    form.AddFile(std::move(name), ToBytes(data), std::move(fileName), std::move(contentType));
                })
        .Defaults("file.dat", "application/octet-stream");
}

void DownloadHandler::Describe(TypeBuilder<DownloadHandler>& type) {
    type.Named("Engine.DownloadHandler");
}

void WebRequest::Describe(TypeBuilder<WebRequest>& type) {
    type.Named("Engine.WebRequest");
    type.Static("Get", [](std::string url) { return WebRequest::Get(std::move(url)); });
    type.Method<&WebRequest::SetDownloadHandler>("SetDownloadHandler");
    // Sends without a completion callback, so a caller on this path learns of the end through
    // "isDone".
    type.Method("SendWebRequest", [](WebRequest& request) { request.Send(); });
    type.Method<&WebRequest::Abort>("Abort");
    type.Property("url", [](const WebRequest& request) { return request.Url(); });
    type.Property<&WebRequest::IsDone>("isDone");
    // The number is the enumerator's position: InProgress is 0 and DataProcessingError is 4.
    // Inserting a value in the middle of WebResult shifts those after it.
    type.Property("result", [](const WebRequest& request) { return static_cast<int>(request.Result()); });
    type.Property("responseCode",
                  [](const WebRequest& request) { return static_cast<double>(request.ResponseCode()); });
    type.Property("error", [](const WebRequest& request) { return request.Error(); });
    // Copies the text, because Text returns a view into the request's own buffer.
    type.Property("text", [](const WebRequest& request) { return std::string(request.Text()); });
    type.Property<&WebRequest::DownloadProgress>("downloadProgress");
    // A double holds each whole number up to 2^53 exactly, far beyond a realistic body size.
    type.Property("downloadedBytes",
                  [](const WebRequest& request) { return static_cast<double>(request.DownloadedBytes()); });
}

void RegisterWebTypes(TypeRegistry& types) {
    types.Add<WebForm, DownloadHandler, WebRequest>();
    types.AddEnum<WebResult>("Engine.WebResult", {{"InProgress", WebResult::InProgress},
                                                  {"Success", WebResult::Success},
                                                  {"ConnectionError", WebResult::ConnectionError},
                                                  {"ProtocolError", WebResult::ProtocolError},
                                                  {"DataProcessingError", WebResult::DataProcessingError}});
}

}  // namespace Engine
