#pragma once

#include "Interfaces.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TdmTavrickDB;
struct ILannixOptions;

// The options of the open store, integer and text by code: answered from
// memory, written through at once, and created with the reader's default
// on the first read. Every read and write runs under one process-wide lock.
class TdmOptions {
public:
    // Works on the program's database module unless given another.
    explicit TdmOptions(TdmTavrickDB* database = nullptr);
    ~TdmOptions();
    TdmOptions(const TdmOptions&) = delete;
    TdmOptions& operator=(const TdmOptions&) = delete;

    void Initialize();
    void Reload();
    void LoadIntOptions();
    // Hears the "use time zones" option at each Initialize.
    std::function<void(bool UseTimeZone)> UseTimeZoneReceiver;
    void LoadTextOptions();

    bool GetIntOption(const QString& Code, int32_t& Value, int32_t Default);
    void SetIntOption(const QString& Code, int32_t Value);
    bool GetBoolOption(const QString& Code, bool& Value, bool Default);
    void SetBoolOption(const QString& Code, bool Value);
    bool GetTextOption(const QString& Code, QString& Value, const QString& Default);
    void SetTextOption(const QString& Code, const QString& Value);

    void WriteIntOption(bool Commit, bool Existed, int32_t Value, const QString& Code);
    void WriteTextOption(bool Commit, bool Existed, const QString& Value, const QString& Code);
    void SetDefaultEditor(int32_t Kind);

    void EnsureDefaults();
    void EnsureArticleDefaults();

private:
    [[nodiscard]] TdmTavrickDB& Database() const;
    void Write(bool Commit, const QString& sql, const QString& codeParam, const QString& Code,
               const QString& valueParam, const QVariant& Value);

    TdmTavrickDB* database_;
    IPtr<ILannixOptions> optionsInterface_;
    QHash<QString, int32_t> options_;
    QHash<QString, QString> optionsEx_;
};

[[nodiscard]] TdmOptions* dmOptions();
void SetdmOptions(std::unique_ptr<TdmOptions> module);

// Where the options store hands what other modules own: the "USE_TZONE"
// choice (to the network task manager) and the shown tag and ping
// providers (from their modules) during the defaults step.
void SetShownTagProvidersSource(std::function<QList<int32_t>()> source);
void SetShownPingProvidersSource(std::function<QList<int32_t>()> source);
