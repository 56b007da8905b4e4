#pragma once

#include "engine/web/WebRequest.h"

namespace Game {

struct WebRequestExteions {
    /// The bytes that the request has received so far.
    static double GetByteDownloads(const Engine::WebRequest& webRequest) {
        return static_cast<double>(webRequest.DownloadedBytes());
    }
};

}  // namespace Game
