#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class TFbConnection;

// One attachment of the layer to a signed-in store. Every domain operation
// runs under its lock, inside its retaining transaction.
class TLannixSession {
public:
    TLannixSession(std::unique_ptr<TFbConnection> connection, QString passKey);
    ~TLannixSession();
    TLannixSession(const TLannixSession&) = delete;
    TLannixSession& operator=(const TLannixSession&) = delete;

    // Opens a new attachment to the file; raises the engine's error.
    [[nodiscard]] static std::shared_ptr<TLannixSession> Attach(const QString& path,
                                                                const QString& passKey);

    [[nodiscard]] const QString& PassKey() const { return passKey_; }
    [[nodiscard]] QString DatabasePath() const;

    // Runs work on the connection, commits keeping the transaction open;
    // on an exception rolls back keeping it open and passes it on.
    void Run(const std::function<void(TFbConnection&)>& work);

private:
    std::mutex lock_;
    std::unique_ptr<TFbConnection> connection_;
    QString passKey_;
};

// What a token stands for: the signed-in file and its pass key. The table
// lives in the loaded library, so roots of one process share it.
struct TLannixSignIn {
    QString DatabasePath;
    QString PassKey;
};

// A new unguessable key for the sign-in.
[[nodiscard]] QString RegisterSignIn(const TLannixSignIn& signIn);
void ForgetSignIn(const QString& key);
[[nodiscard]] std::optional<TLannixSignIn> FindSignIn(const QString& key);
