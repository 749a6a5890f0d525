/*
 * Computes MD5 and SHA-1 digests and encrypts text under a pass phrase. The digest methods all end
 * in Digest, which pulls its input chunk by chunk from a reader. For encryption, Encrypt and
 * Decrypt share one layout and get their keys from DeriveKey, which remembers recent results in a
 * locked table shared by the process. The cipher text names neither its cipher nor its iteration
 * count, so both sides must use the same choice.
 */
#include "JebEncryptUtil.h"

#include "CodePage.h"
#include "HolvaneLog.h"
#include "JebLibUtils.h"

#include <QFile>
#include <QIODevice>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <map>
#include <memory>
#include <mutex>

namespace {

enum class DigestKind { MD5, SHA1 };

const EVP_MD* DigestOf(DigestKind kind) {
    return kind == DigestKind::MD5 ? EVP_md5() : EVP_sha1();
}

// Lets unique_ptr release the OpenSSL context on every way out, including the early returns on
// failure.
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// Two upper-case digits per byte, so MD5 gives 32 characters and SHA-1 gives 40. Stored digests
// compared as text depend on that case.
QString HexText(const unsigned char* digest, unsigned int size) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), size).toHex())
        .toUpper();
}

// Digests everything that `read` hands out, chunk by chunk.
template <class Reader>
QString Digest(DigestKind kind, Reader&& read) {
    // The reader fills the chunk and returns true, or returns false at the end. Any failure of the
    // library gives an empty string, which cannot be confused with a digest.
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), DigestOf(kind), nullptr) != 1)
        return {};
    QByteArray chunk;
    while (read(chunk)) {
        if (EVP_DigestUpdate(ctx.get(), chunk.constData(), chunk.size()) != 1)
            return {};
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1)
        return {};
    return HexText(digest, size);
}

QString BytesDigest(DigestKind kind, const QByteArray& bytes) {
    // The flag makes the reader deliver the bytes exactly once. Empty input is delivered too and
    // yields the digest of zero bytes, not an empty result.
    bool done = false;
    return Digest(kind, [&](QByteArray& chunk) {
        if (done)
            return false;
        chunk = bytes;
        done = true;
        return true;
    });
}

QString DeviceDigest(DigestKind kind, QIODevice& device) {
    return Digest(kind, [&](QByteArray& chunk) {
        // Reading in pieces of 64 KiB keeps memory use flat for large files: 150000 bytes arrive
        // as 65536, 65536 and 18928.
        chunk = device.read(64 * 1024);
        return !chunk.isEmpty();
    });
}

QString FileDigest(DigestKind kind, const QString& fileName) {
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    return DeviceDigest(kind, file);
}

QString StreamDigest(DigestKind kind, QIODevice* stream) {
    if (!stream)
        return {};
    // The digest covers the stream from its start, wherever the caller had left it. The position
    // is not restored afterwards.
    stream->seek(0);
    return DeviceDigest(kind, *stream);
}

// The two encodings can differ outside ASCII, so a digest can be compared only with one made using
// the same choice.
QByteArray TextBytes(const QString& text, bool useUtf8) {
    return useUtf8 ? text.toUtf8() : EncodeToCodePage(text);
}

// Cipher text format, written by Encrypt and read by Decrypt:
//   Base64( salt[16] || iv[block size, CBC only] || AES/3DES ciphertext )
// The key (and nothing else) comes from PBKDF2-HMAC-SHA256 over the UTF-8
// pass phrase with the salt; the plain text is UTF-8 with PKCS#7 padding.
// The key-less form is the same with an empty pass phrase.
constexpr int SaltSize = 16;
// Not stored in the cipher text: changing this number, or SaltSize, makes texts encrypted earlier
// undecipherable.
constexpr int KdfIterations = 10000;

// Appended before encrypting; finding it proves that the key was right.
const QString EndMarker = QStringLiteral("\u0001JB\u0002");

// The pointer refers to an object that OpenSSL owns, so it is not freed here.
struct CipherChoice {
    const EVP_CIPHER* cipher;
};

// This mode takes no iv, so the text is just salt and body. "hi" plus the 4 marker bytes pads to
// 16, and with the salt that makes 32 bytes, or 44 Base64 characters.
CipherChoice KeyLessCipher() {
    return {EVP_aes_128_ecb()};
}
// Takes a 32-byte key and a 16-byte iv. "hi" with its marker becomes 16 + 16 + 16 = 48 bytes, or
// 64 Base64 characters.
CipherChoice PassPhraseCipher() {
    return {EVP_aes_256_cbc()};
}
// Takes a 24-byte key, an 8-byte iv and blocks of 8 bytes.
CipherChoice TripleDESCipher() {
    return {EVP_des_ede3_cbc()};
}

// Keys derived in this process, by a digest of what they were derived from:
// a sign-in deciphers the same stored texts with the same pass phrases more
// than once, and each derivation is meant to be slow. Only in memory, and
// the pass phrase itself is not kept.
class TDerivedKeys {
public:
    bool Find(const QByteArray& id, QByteArray& key) {
        std::lock_guard guard(lock_);
        const auto found = keys_.find(id);
        if (found == keys_.end())
            return false;
        key = found->second;
        return true;
    }
    void Keep(const QByteArray& id, const QByteArray& key) {
        std::lock_guard guard(lock_);
        // Keeps the table small without tracking age: a key arriving when 32 are held empties the
        // table and is then stored alone. Dropped keys are simply derived again when needed.
        if (keys_.size() >= kMostKept)
            keys_.clear();
        keys_[id] = key;
    }

private:
    static constexpr size_t kMostKept = 32;
    // Guards keys_, as the table is shared by all threads. Find copies the key out while holding
    // it, so a later clear cannot affect the caller.
    std::mutex lock_;
    std::map<QByteArray, QByteArray> keys_;
};

TDerivedKeys& DerivedKeys() {
    static TDerivedKeys keys;
    return keys;
}

QByteArray DerivationId(const QByteArray& phrase, const QByteArray& salt, int keyLength) {
    // The key length is part of the id because the same phrase and salt give keys of different
    // sizes for different ciphers. The salt has a fixed 16 bytes here, so the parts cannot run
    // into each other.
    QByteArray input = QByteArray::number(keyLength) + '\0' + salt + '\0' + phrase;
    QByteArray id(EVP_MAX_MD_SIZE, 0);
    unsigned int size = 0;
    if (EVP_Digest(input.constData(), static_cast<size_t>(input.size()),
                   reinterpret_cast<unsigned char*>(id.data()), &size, EVP_sha256(), nullptr) != 1)
        size = 0;
    // This buffer contains the pass phrase, so it is overwritten before it is released.
    input.fill(0);
    id.truncate(static_cast<qsizetype>(size));
    return id;
}

bool DeriveKey(const QString& passPhrase, const QByteArray& salt, const EVP_CIPHER* cipher,
               QByteArray& key) {
    QByteArray phrase = passPhrase.toUtf8();
    const int keyLength = EVP_CIPHER_get_key_length(cipher);
    const QByteArray id = DerivationId(phrase, salt, keyLength);
    // A hit skips the slow derivation. Encrypt draws a new salt for each text and so gains nothing
    // here, but the key it stores serves a later Decrypt of that text.
    if (!id.isEmpty() && DerivedKeys().Find(id, key)) {
        phrase.fill(0);
        return true;
    }
    key.resize(keyLength);
    const bool derived = PKCS5_PBKDF2_HMAC(phrase.constData(), static_cast<int>(phrase.size()),
                                           reinterpret_cast<const unsigned char*>(salt.constData()),
                                           static_cast<int>(salt.size()), KdfIterations,
                                           EVP_sha256(), static_cast<int>(key.size()),
                                           reinterpret_cast<unsigned char*>(key.data())) == 1;
    phrase.fill(0);
    if (derived && !id.isEmpty())
        DerivedKeys().Keep(id, key);
    return derived;
}

bool RunCipher(const EVP_CIPHER* cipher, bool encrypt, const QByteArray& key, const QByteArray& iv,
               const QByteArray& input, QByteArray& output) {
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return false;
    const auto* ivData =
        iv.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr,
                          reinterpret_cast<const unsigned char*>(key.constData()), ivData,
                          encrypt ? 1 : 0) != 1)
        return false;
    // Padding can add a whole block: 16 bytes of plain text become 32 with AES, which fits the 33
    // reserved. The true length is set at the end.
    output.resize(input.size() + EVP_CIPHER_get_block_size(cipher) + 1);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(output.data()), &written,
                         reinterpret_cast<const unsigned char*>(input.constData()),
                         static_cast<int>(input.size())) != 1)
        return false;
    int last = 0;
    // Writes the last block behind what the update produced. When deciphering, this step also
    // checks the padding and so fails for most wrong keys.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(output.data()) + written,
                           &last) != 1)
        return false;
    output.resize(written + last);
    return true;
}

// False when the cipher library fails (no random bytes, no key); the cipher
// text is then empty.
bool Encrypt(CipherChoice choice, const QString& passPhrase, const QByteArray& plain,
             QString& result) {
    result.clear();
    QByteArray salt(SaltSize, 0);
    const int ivSize = EVP_CIPHER_get_iv_length(choice.cipher);
    QByteArray iv(ivSize, 0);
    // Salt and iv are drawn anew for each call, so encrypting the same text twice gives different
    // results.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltSize) != 1 ||
        (ivSize > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), ivSize) != 1)) {
        qCWarning(lcHolvane, "No random bytes for the cipher");
        return false;
    }
    QByteArray key;
    QByteArray cipherText;
    if (!DeriveKey(passPhrase, salt, choice.cipher, key) ||
        !RunCipher(choice.cipher, true, key, iv, plain, cipherText)) {
        qCWarning(lcHolvane, "The text could not be encrypted");
        return false;
    }
    // Decrypt cuts the parts by position, so this order must match the offsets used there.
    result = QString::fromLatin1((salt + iv + cipherText).toBase64());
    return true;
}

// False for anything that is not our cipher text under this pass phrase.
bool Decrypt(CipherChoice choice, const QString& passPhrase, const QString& text,
             QByteArray& plain) {
    const QByteArray raw = QByteArray::fromBase64(text.toLatin1());
    const int ivSize = EVP_CIPHER_get_iv_length(choice.cipher);
    const int blockSize = EVP_CIPHER_get_block_size(choice.cipher);
    // With AES-256-CBC, 48 bytes leave a body of 48 - 16 - 16 = 16. Input of 30 bytes gives -2 and
    // is refused before any slow key derivation.
    const qsizetype bodySize = raw.size() - SaltSize - ivSize;
    if (bodySize <= 0 || bodySize % blockSize != 0)
        return false;
    QByteArray key;
    if (!DeriveKey(passPhrase, raw.left(SaltSize), choice.cipher, key))
        return false;
    return RunCipher(choice.cipher, false, key, raw.mid(SaltSize, ivSize),
                     raw.mid(SaltSize + ivSize), plain);
}

bool DecryptWithMarker(CipherChoice choice, const QString& passPhrase, const QString& cipherText,
                       QString& plainText) {
    plainText.clear();
    if (cipherText.isEmpty())
        return false;
    QByteArray plain;
    if (!Decrypt(choice, passPhrase, cipherText, plain))
        return false;
    const QString text = QString::fromUtf8(plain);
    // A wrong key can pass the padding check by chance, so the marker decides. It is then cut off,
    // and on failure plainText stays empty.
    if (!text.endsWith(EndMarker))
        return false;
    plainText = text.left(text.size() - EndMarker.size());
    return true;
}

}  // namespace

void TJebEncryptUtilClass::GetFileDigest(const QString& FileName, uint8_t Kind, QString& Result) {
    Result.clear();
    if (!QFile::exists(FileName))
        return;
    // Kind 1 is MD5 and 2 is SHA-1, but 0 returns the decoded content itself. Other values give an
    // empty result, as does a missing file.
    switch (Kind) {
        case 0: {
            QFile file(FileName);
            if (file.open(QIODevice::ReadOnly))
                Result = DecodeFromCodePage(file.readAll());
            break;
        }
        case 1:
            GetFileMD5(FileName, Result);
            break;
        case 2:
            GetFileSHA1(FileName, Result);
            break;
        default:
            break;
    }
}

void TJebEncryptUtilClass::GetStreamDigest(QIODevice* Stream, uint8_t Kind, QString& Result) {
    Result.clear();
    if (!Stream)
        return;
    // Needed for kind 0, since readAll starts at the current position. The two digests rewind once
    // more on their own.
    Stream->seek(0);
    switch (Kind) {
        case 0:
            Result = DecodeFromCodePage(Stream->readAll());
            break;
        case 1:
            GetStreamMD5(Stream, Result);
            break;
        case 2:
            GetStreamSHA1(Stream, Result);
            break;
        default:
            break;
    }
}

void TJebEncryptUtilClass::GetTextDigest(const QString& Text, uint8_t Kind, QString& Result) {
    Result.clear();
    switch (Kind) {
        case 0:
            Result = Text;
            break;
        case 1:
            // Text is digested in the code page encoding here. Callers that need UTF-8 must use
            // GetTextMD5 or GetTextSHA1 directly.
            GetTextMD5(Text, false, Result);
            break;
        case 2:
            GetTextSHA1(Text, false, Result);
            break;
        default:
            break;
    }
}

void TJebEncryptUtilClass::GetFileMD5(const QString& FileName, QString& Result) {
    Result = FileDigest(DigestKind::MD5, FileName);
}

void TJebEncryptUtilClass::GetStreamMD5(QIODevice* Stream, QString& Result) {
    Result = StreamDigest(DigestKind::MD5, Stream);
}

void TJebEncryptUtilClass::GetTextMD5(const QString& Text, bool UseUTF8, QString& Result) {
    Result = BytesDigest(DigestKind::MD5, TextBytes(Text, UseUTF8));
}

void TJebEncryptUtilClass::GetFileSHA1(const QString& FileName, QString& Result) {
    Result = FileDigest(DigestKind::SHA1, FileName);
}

void TJebEncryptUtilClass::GetStreamSHA1(QIODevice* Stream, QString& Result) {
    Result = StreamDigest(DigestKind::SHA1, Stream);
}

void TJebEncryptUtilClass::GetTextSHA1(const QString& Text, bool UseUTF8, QString& Result) {
    Result = BytesDigest(DigestKind::SHA1, TextBytes(Text, UseUTF8));
}

void TJebEncryptUtilClass::Base64Encode(const QString& Text, QString& Result) {
    Result = TJebLibUtils::Base64Encode(Text);
}

void TJebEncryptUtilClass::Base64Decode(const QString& Text, QString& Result) {
    const QByteArray chars = EncodeToCodePage(Text);
    QByteArray bytes(chars.size() / 4 * 3, Qt::Uninitialized);
    bytes.truncate(
        TJebLibUtils::Base64DecodeBytes(chars.constData(), bytes.data(), int(chars.size())));
    Result = DecodeFromCodePage(bytes);
}

bool TJebEncryptUtilClass::DecryptText(const QString& CipherText, QString& PlainText) {
    // Has to use the same cipher and the same empty pass phrase as EncryptText.
    return DecryptWithMarker(KeyLessCipher(), QString(), CipherText, PlainText);
}

bool TJebEncryptUtilClass::DecryptTextWithKey(const QString& CipherText, const QString& PassPhrase,
                                              QString& PlainText) {
    return DecryptWithMarker(PassPhraseCipher(), PassPhrase, CipherText, PlainText);
}

bool TJebEncryptUtilClass::EncryptText(const QString& PlainText, QString& CipherText) {
    return Encrypt(KeyLessCipher(), QString(), (PlainText + EndMarker).toUtf8(), CipherText);
}

bool TJebEncryptUtilClass::EncryptTextWithKey(const QString& PlainText, const QString& PassPhrase,
                                              QString& CipherText) {
    return Encrypt(PassPhraseCipher(), PassPhrase, (PlainText + EndMarker).toUtf8(), CipherText);
}

// Adds no end marker, so DecryptWithMarker would refuse this text. There is no return value
// either: a failure shows only as an empty CipherText.
void TJebEncryptUtilClass::EncryptText3DES(const QString& PlainText, const QString& PassPhrase,
                                           QString& CipherText) {
    (void)Encrypt(TripleDESCipher(), PassPhrase, PlainText.toUtf8(), CipherText);
}
