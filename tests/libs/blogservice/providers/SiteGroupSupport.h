#pragma once

// What the HeXun, IFeng, TianYa and CNFOL cases share: form exchanges, an
// account of its own per case, the captcha script and small pictures.

#include "Support.h"

#include <QDateTime>
#include <QFile>
#include <QStringEncoder>

namespace site_group_test {

using providers_test::Std;

using TFields = std::vector<std::pair<std::string, std::string>>;

inline TReplayExchange PostForm(const std::string& role, const std::string& target, TFields form,
                                std::string body = std::string()) {
    TReplayExchange e;
    e.Role = role;
    e.Method = "POST";
    e.Target = target;
    e.CheckForm = true;
    e.Form = std::move(form);
    e.Body = std::move(body);
    return e;
}

inline TReplayExchange PostParts(const std::string& role, const std::string& target,
                                 std::vector<TReplayPart> parts, std::string body = std::string()) {
    TReplayExchange e;
    e.Role = role;
    e.Method = "POST";
    e.Target = target;
    e.CheckParts = true;
    e.Parts = std::move(parts);
    e.Body = std::move(body);
    return e;
}

inline TReplayPart Field(const std::string& name, const std::string& value) {
    return {name, "", "", value, false};
}

// A text's bytes in GBK, as a form field of a GBK page decodes to.
inline std::string Gbk(const std::string& utf8) {
    QStringEncoder gbk("GBK");
    return QByteArray(gbk.encode(QString::fromStdString(utf8))).toStdString();
}

// Logins are kept per account for the life of the process. Blanks at both
// ends belong to the password and go out with it.
inline QString FreshPassword() {
    static int counter = 0;
    return QStringLiteral(" pw&%1+%2 ").arg(++counter).arg(QDateTime::currentMSecsSinceEpoch());
}

inline TVeyCBACustomHostInfoRec Account(const QString& password, const QString& user = "jane") {
    TVeyCBACustomHostInfoRec host;
    host.UserName = user;
    host.Password = password;
    host.HostName = QStringLiteral("site");
    return host;
}

inline void Answering(IVeyCBACommon& provider, TScriptedCaptcha& captcha) {
    provider.SetOnVerifyCode(
        [&captcha](TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer) {
            captcha.Answer(request, answer);
        });
}

// Enough of a JPEG file for a captcha window: its markers only.
inline std::string TinyJpeg() {
    return std::string(
        "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
        "\xFF\xD9",
        22);
}

inline TReplayExchange Picture(const std::string& role, const std::string& target,
                               const std::string& bytes, const std::string& type) {
    TReplayExchange e = providers_test::Get(role, target, bytes);
    e.ContentType = type;
    return e;
}

inline QString WriteFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes.data(), qint64(bytes.size()));
    return path;
}

using TScript = std::vector<TReplayExchange>;

inline TScript Join(TScript first, const TScript& second, const TScript& third = {}) {
    first.insert(first.end(), second.begin(), second.end());
    first.insert(first.end(), third.begin(), third.end());
    return first;
}

// Puts a sleeper of the test's in the providers made while it lives: it
// records each wait and answers what the test says.
class TRecordedSleeper {
public:
    explicit TRecordedSleeper(std::function<bool(int32_t)> answer = [](int32_t) { return true; })
        : answer_(std::move(answer)) {
        previous_ = DefaultProviderEnvironment();
        TVeyProviderEnvironment mine = previous_;
        mine.Sleep = [this](int32_t ms) {
            waits_.push_back(ms);
            return answer_(ms);
        };
        SetDefaultProviderEnvironment(mine);
    }
    ~TRecordedSleeper() { SetDefaultProviderEnvironment(previous_); }
    [[nodiscard]] const std::vector<int32_t>& Waits() const { return waits_; }

private:
    std::function<bool(int32_t)> answer_;
    std::vector<int32_t> waits_;
    TVeyProviderEnvironment previous_;
};

}  // namespace site_group_test
