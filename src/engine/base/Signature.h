#pragma once

#include "engine/base/Bytes.h"

namespace Engine::Signature {

/// Whether `signature` is a valid Ed25519 signature of exactly `message` by the holder of `publicKey` (32 raw
/// bytes). Any malformed input answers false.
bool VerifyEd25519(ByteView message, ByteView signature, ByteView publicKey);

}  // namespace Engine::Signature
