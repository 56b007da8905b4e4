/*
 * Computes MD5 hashes of memory and files through OpenSSL and converts them to and from text. Both
 * hash functions run one digest from start to finish: construct it, add the data in order, finish
 * once.
 */
#include "engine/base/Hash128.h"

#include <algorithm>
#include <fstream>

#include <openssl/evp.h>

#include "engine/base/Error.h"
#include "engine/base/Text.h"

namespace Engine {
namespace {

class Md5Digest {
public:
    Md5Digest() {
        if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) {
            Throw("MD5 is not available");
        }
    }

    void Add(const void* data, size_t size) { EVP_DigestUpdate(context.get(), data, size); }

    Hash128 Finish() {
        Hash128 hash;
        EVP_DigestFinal_ex(context.get(), hash.bytes.data(), nullptr);
        return hash;
    }

private:
    // Created before the constructor's body runs, which checks it for null.
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

}  // namespace

Hash128 Hash128::Md5(ByteView data) {
    Md5Digest digest;
    digest.Add(data.data(), data.size());
    return digest.Finish();
}

Hash128 Hash128::Md5OfFile(const Path& path) {
    std::ifstream file(path, std::ios::binary);
    Md5Digest digest;
    std::vector<char> piece(1 << 16);
    // The last, short read fails but still has a count, so its bytes are added: 100,000 bytes come
    // as 65,536 and 34,464. An empty file hashes as no data.
    while (file.read(piece.data(), static_cast<std::streamsize>(piece.size())).gcount() > 0) {
        digest.Add(piece.data(), static_cast<size_t>(file.gcount()));
    }
    // A file that did not open never reaches its end, so it throws here too.
    if (!file.eof()) {
        Throw("Cannot read \"{}\"", path.string());
    }
    return digest.Finish();
}

std::optional<Hash128> Hash128::Parse(std::string_view digits) {
    Hash128 hash;
    const auto parsed = Text::ParseHex(digits);
    if (!parsed || parsed->size() != hash.bytes.size()) {
        return std::nullopt;
    }
    std::copy(parsed->begin(), parsed->end(), hash.bytes.begin());
    return hash;
}

std::string Hash128::ToString() const {
    return Text::ToHex(bytes);
}

int32_t Hash128::HashCode() const {
    uint32_t code = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Byte 5 is shifted by 5 % 4 * 8 = 8 bits, into the second byte of the code.
        code ^= uint32_t{bytes[i]} << (i % 4 * 8);
    }
    return static_cast<int32_t>(code);
}

}  // namespace Engine
