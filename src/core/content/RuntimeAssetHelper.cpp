#include "core/content/RuntimeAssetHelper.h"

#include <algorithm>

#include "core/scheduling/Scheduler.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/web/WebRequest.h"

namespace Game {
namespace {

namespace fs = std::filesystem;

void LogException(std::string_view where, const std::exception& exception) {
    Engine::Log::Error("[RuntimeAssetHelper]{} Exception:{}, StackTrace:", where, exception.what());
}

}  // namespace

void RuntimeAssetHelper::Describe(Engine::TypeBuilder<RuntimeAssetHelper>& type) {
    type.Named("RuntimeAssetHelper");
    type.Static<&RuntimeAssetHelper::InsureDirectory>("InsureDirectory");
    type.Static<&RuntimeAssetHelper::WriteWebRequestData>("WriteWebRequestData");
    type.Static<&RuntimeAssetHelper::TryWriteWebRequestData>("TryWriteWebRequestData");
    type.Static<&RuntimeAssetHelper::TryWriteWebRequestDataByStream>("TryWriteWebRequestDataByStream");
    type.Static<&RuntimeAssetHelper::IntToString>("IntToString");
    type.Static<&RuntimeAssetHelper::DeleteDirectory>("DeleteDirectory");
}

void RuntimeAssetHelper::WriteHandle::Describe(Engine::TypeBuilder<WriteHandle>& type) {
    type.Named("RuntimeAssetHelper.WriteHandle");
    type.Constructor<Engine::RoutineHandle>();
    type.Method<&WriteHandle::Stop>("Stop");
}

void RuntimeAssetHelper::WriteHandle::Stop() const {
    Corvane::Scheduler::StopShcCoroutine(co);
}

void RuntimeAssetHelper::InsureDirectory(const std::string& path) {
    Engine::Files::MakeParentFolder(path);
}

void RuntimeAssetHelper::WriteWebRequestData(const std::string& path, const Engine::WebRequest& request) {
    InsureDirectory(path);
    Engine::Files::Write(path, request.Data());
}

bool RuntimeAssetHelper::TryWriteWebRequestData(const std::string& path, const Engine::WebRequest* request) {
    if (!request) {
        return false;
    }
    if (request->Data().empty()) {
        Engine::Log::Error("[RuntimeAssetHelper]downloadHandler Data.Length <= 0");
        return false;
    }
    try {
        InsureDirectory(path);
        Engine::FileWriter file(path);
        file.Write(request->Data());
        file.Close();
        return true;
    } catch (const std::exception& exception) {
        LogException("TryWriteWebRequestData", exception);
        return false;
    }
}

Engine::RoutineHandle RuntimeAssetHelper::TryWriteWebRequestDataByStream(const std::string& path,
                                                                         std::shared_ptr<Engine::WebRequest> request,
                                                                         std::function<void(bool)> cb, int count) {
    return Corvane::Scheduler::RunCoroutine(
        WriteWebRequestDataByStream(path, std::move(request), std::move(cb), count));
}

Engine::Routine RuntimeAssetHelper::WriteWebRequestDataByStream(std::string path,
                                                                std::shared_ptr<Engine::WebRequest> request,
                                                                std::function<void(bool)> cb, int count) {
    if (!cb) {
        // A caller that wants no answer still gets its file.
        cb = [](bool) {};
    }
    if (!request || request->Data().empty()) {
        cb(false);
        co_return;
    }
    const Engine::Bytes& data = request->Data();
    std::unique_ptr<Engine::FileWriter> file;
    bool success = true;
    size_t offset = 0;
    try {
        InsureDirectory(path);
        file = std::make_unique<Engine::FileWriter>(path);
    } catch (const std::exception& exception) {
        LogException("WriteWebRequestDataByStream", exception);
        success = false;
    }
    while (success && offset < data.size()) {
        try {
            if (count <= 0) {
                Engine::Throw("The piece size {} is not positive", count);
            }
            const size_t piece = std::min(static_cast<size_t>(count), data.size() - offset);
            file->Write(Engine::ByteView(data).subspan(offset, piece));
            offset += piece;
        } catch (const std::exception& exception) {
            LogException("WriteWebRequestDataByStream", exception);
            success = false;
            break;
        }
        co_await Engine::NextFrame{};
    }
    // The last bytes reach the disk only as the file closes, so a failed close is a failed write.
    try {
        if (file) {
            file->Close();
        }
    } catch (const std::exception& exception) {
        LogException("WriteWebRequestDataByStream", exception);
        success = false;
    }
    cb(success);
}

std::string RuntimeAssetHelper::IntToString(int value, const std::string& format) {
    return Engine::FormatValue(static_cast<int32_t>(value), format);
}

void RuntimeAssetHelper::DeleteDirectory(const std::string& path) {
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(path, error))) {
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
        const fs::file_status status = entry.symlink_status(error);
        if (fs::is_directory(status)) {
            DeleteDirectory(entry.path().string());
            continue;
        }
        if (fs::is_regular_file(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, error);
        }
        DeleteFile(entry.path().string());
    }
    if (!fs::remove(path, error) || error) {
        Engine::Log::Error("[RuntimeAssetHelper]DeleteDirectory {}: {}", path, error ? error.message() : "not empty");
    }
}

void RuntimeAssetHelper::DeleteFile(const std::string& path) {
    std::error_code error;
    // A link counts as a file here: the link goes, what it points at stays.
    if (!fs::exists(fs::symlink_status(path, error))) {
        return;
    }
    if (!fs::remove(path, error)) {
        Engine::Log::Error("[RuntimeAssetHelper]DeleteFile {}: {}", path, error.message());
    }
}

}  // namespace Game
