/*
 * Makes a temporary folder of PEM files for TLS tests: two unrelated authorities, a server
 * certificate signed by the first, its key, and a second certificate for another host name. Fill
 * builds and signs each certificate in memory, and the write helpers store them. The first
 * authority has to be filled before the certificates it signs, since they copy its name and key
 * identifier. The folder lives as long as the TTestCertificates object.
 */
#include "TestHttpServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

struct TKey {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    ~TKey() { EVP_PKEY_free(key); }
};

struct TCert {
    X509* cert = X509_new();
    ~TCert() { X509_free(cert); }
};

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context tells OpenSSL which certificates to take the key identifiers from: the subject's
    // for "hash", the issuer's for "keyid".
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || !X509_add_ext(cert, ext, -1))
        throw std::runtime_error("certificate extension failed");
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

// issuer == nullptr makes a self-signed authority.
void Fill(TCert& c, TKey& key, const char* commonName, TCert* issuer, TKey* issuerKey, long serial,
          const char* names = "IP:127.0.0.1,DNS:localhost") {
    X509* x = c.cert;
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
    // Valid from an hour ago, so a small difference between clocks does not make it not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 7 * 86400);
    // Must come before the subject key identifier below, which is a hash of this key.
    X509_set_pubkey(x, key.key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Tarnwick tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // An authority signs itself, so its own subject, set just above, becomes the issuer name as
    // well.
    X509* signer = issuer ? issuer->cert : x;
    X509_set_issuer_name(x, X509_get_subject_name(signer));
    AddExtension(x, signer, NID_subject_key_identifier, "hash");
    if (!issuer) {
        AddExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(x, signer, NID_basic_constraints, "CA:FALSE");
        AddExtension(x, signer, NID_authority_key_identifier, "keyid:always");
        AddExtension(x, signer, NID_subject_alt_name, names);
        AddExtension(x, signer, NID_ext_key_usage, "serverAuth");
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    if (!X509_sign(x, issuerKey ? issuerKey->key : key.key, EVP_sha256()))
        throw std::runtime_error("certificate signing failed");
}

void WriteCert(const std::string& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f || !PEM_write_X509(f, cert))
        throw std::runtime_error("writing a certificate failed");
    std::fclose(f);
}

void WriteKey(const std::string& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f || !PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr))
        throw std::runtime_error("writing a key failed");
    std::fclose(f);
}

}  // namespace

TTestCertificates::TTestCertificates(const std::string& extraNames) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarnwick-certs-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the string then holds the real folder
    // name.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("temporary folder failed");
    folder_ = pattern;
    caFile_ = folder_ + "/ca.pem";
    otherCaFile_ = folder_ + "/other-ca.pem";
    certFile_ = folder_ + "/server.pem";
    keyFile_ = folder_ + "/server-key.pem";
    wrongCertFile_ = folder_ + "/wrong-name.pem";

    TKey caKey, otherKey, serverKey;
    TCert ca, other, server, wrongName;
    Fill(ca, caKey, "Tarnwick Test Authority", nullptr, nullptr, 1);
    Fill(other, otherKey, "Unrelated Test Authority", nullptr, nullptr, 2);
    const std::string names =
        "IP:127.0.0.1,DNS:localhost" + (extraNames.empty() ? std::string() : "," + extraNames);
    Fill(server, serverKey, "127.0.0.1", &ca, &caKey, 3, names.c_str());
    WriteCert(caFile_, ca.cert);
    WriteCert(otherCaFile_, other.cert);
    WriteCert(certFile_, server.cert);
    WriteKey(keyFile_, serverKey.key);
    // Uses the same key and authority as the server certificate, so keyFile_ fits both and just
    // the host name fails to match.
    Fill(wrongName, serverKey, "elsewhere.test", &ca, &caKey, 4, "DNS:elsewhere.test");
    WriteCert(wrongCertFile_, wrongName.cert);
}

TTestCertificates::~TTestCertificates() {
    // With an error code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}
