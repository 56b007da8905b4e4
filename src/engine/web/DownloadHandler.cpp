/*
 * Gathers the pieces of a body in arrival order, refusing none.
 */
#include "engine/web/DownloadHandler.h"

namespace Engine {

bool BufferDownloadHandler::ReceiveData(ByteView piece) {
    data.insert(data.end(), piece.begin(), piece.end());
    return true;
}

}  // namespace Engine
