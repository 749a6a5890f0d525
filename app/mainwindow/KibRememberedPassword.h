#pragma once

#include <QString>

class TJovFileDataUtilsLogin;

// Where the remembered password of a store lies. With a secret service on
// the desktop the password goes there and "DBLogin.ini" only notes it;
// without one the enciphered form stays in the (owner-only) login file.
namespace KibRememberedPassword {

// What the login file holds in place of a password kept in the secret store.
[[nodiscard]] QString SecretStoreMarker();

// False when the password could be kept nowhere.
bool Remember(TJovFileDataUtilsLogin& login, const QString& database, const QString& password);
// False when nothing usable is remembered for database.
[[nodiscard]] bool Recall(const TJovFileDataUtilsLogin& login, const QString& database,
                          QString& password);
// The password behind what the login file holds for database.
[[nodiscard]] bool Decipher(const QString& database, const QString& stored, QString& password);
void Forget(TJovFileDataUtilsLogin& login, const QString& database);
[[nodiscard]] bool IsRemembered(const TJovFileDataUtilsLogin& login, const QString& database);

// Lets the load-database window sign in with, and remember, passwords kept
// in the secret store.
void InstallSignInHooks();

// The secret store's service name; tests point it elsewhere.
[[nodiscard]] QString ServiceName();
void SetServiceName(const QString& name);

}  // namespace KibRememberedPassword
