#include "KibDataPingProvider.h"

#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"
#include "LannixOptionsIntf.h"
#include "Library.h"

namespace {

std::unique_ptr<TdmPingProvider> gModule;

// Without the resource library there is no built-in list and nothing to
// report; a library that cannot give its list says why.
bool LibraryProviders(TVeyPingServiceProviderArray& providers, QString& errorText) {
    if (!GetModuleHandleW(QStringLiteral("Gistrel.dll")))
        return false;
    IPtr<IGistrel> resources;
    try {
        GetSystemRes(resources);
    } catch (const std::exception& e) {
        errorText = ExceptionMessage(e);
        return false;
    }
    if (!resources)
        return false;
    return resources->GetPingServiceProviders(providers, errorText);
}

}  // namespace

TdmPingProvider* dmPingProvider() {
    return gModule.get();
}

void SetdmPingProvider(std::unique_ptr<TdmPingProvider> module) {
    auto old = std::exchange(gModule, std::move(module));
    old.reset();
}

TdmPingProvider::TdmPingProvider(TKibPingProviderSource source)
    : source_(source ? std::move(source) : TKibPingProviderSource(LibraryProviders)) {
    cdsPingProviders.AddField(QStringLiteral("Id"), TFieldType::Integer);
    cdsPingProviders.AddField(QStringLiteral("Name"), TFieldType::String, 255);
    cdsPingProviders.AddField(QStringLiteral("Link"), TFieldType::String, 255);
    cdsPingProviders.AddField(QStringLiteral("Show"), TFieldType::Boolean);
    cdsPingProviders.AddField(QStringLiteral("ServiceType"), TFieldType::Integer);
    cdsPingProviders.CreateDataSet();
    cdsPingProvidersClone.CloneCursor(cdsPingProviders, true);
    LoadBuiltInProviders();
}

TdmPingProvider::~TdmPingProvider() = default;

void TdmPingProvider::LoadBuiltInProviders() {
    TVeyPingServiceProviderArray providers;
    QString errorText;
    if (!source_(providers, errorText)) {
        if (!errorText.isEmpty())
            ShowErrorMessage(errorText);
        return;
    }
    TKibControlsOff off(cdsPingProviders);
    for (const TVeyPingServiceProviderRec& p : providers) {
        cdsPingProviders.Append();
        cdsPingProviders.SetFieldValue(QStringLiteral("Id"), p.Id);
        cdsPingProviders.SetFieldValue(QStringLiteral("Name"), p.Name);
        cdsPingProviders.SetFieldValue(QStringLiteral("Link"), p.Link);
        cdsPingProviders.SetFieldValue(QStringLiteral("Show"), p.ShowDefault != 0);
        cdsPingProviders.SetFieldValue(QStringLiteral("ServiceType"), p.ServiceType != 0 ? 1 : 0);
        cdsPingProviders.Post();
    }
    cdsPingProviders.SetIndexFieldNames(QStringLiteral("Name"));
    cdsPingProviders.First();
}

void TdmPingProvider::ApplyChosenProviders() {
    IPtr<ILannixOptions> options;
    if (LannixRoot())
        LannixRoot()->GetOptions(options.put());
    if (!options)
        return;
    TJovExecResultRec result;
    QList<int32_t> ids;
    options->GetChosenPingProviders(result, ids);
    SetAllShown(false);
    TKibControlsOff off(cdsPingProviders);
    const TBookmark kept = cdsPingProviders.GetBookmark();
    for (cdsPingProviders.First(); !cdsPingProviders.Eof(); cdsPingProviders.Next()) {
        if (!ids.contains(cdsPingProviders.FieldValue(QStringLiteral("Id")).toInt()))
            continue;
        cdsPingProviders.Edit();
        cdsPingProviders.SetFieldValue(QStringLiteral("Show"), true);
        cdsPingProviders.Post();
    }
    if (kept != 0 && cdsPingProviders.BookmarkValid(kept))
        cdsPingProviders.GotoBookmark(kept);
}

void TdmPingProvider::SetAllShown(bool Value) {
    TKibControlsOff off(cdsPingProviders);
    const TBookmark kept = cdsPingProviders.GetBookmark();
    for (cdsPingProviders.First(); !cdsPingProviders.Eof(); cdsPingProviders.Next()) {
        cdsPingProviders.Edit();
        cdsPingProviders.SetFieldValue(QStringLiteral("Show"), Value);
        cdsPingProviders.Post();
    }
    if (kept != 0 && cdsPingProviders.BookmarkValid(kept))
        cdsPingProviders.GotoBookmark(kept);
}

void TdmPingProvider::GetShownProviders(TKibPingProviderInfoArray& Providers) {
    for (int row = 0; row < cdsPingProviders.RecordCount(); ++row) {
        const TBookmark b = cdsPingProviders.BookmarkAt(row);
        const auto v = [&](const char* f) {
            return cdsPingProviders.ValueByBookmark(
                b, cdsPingProviders.FieldIndex(QString::fromLatin1(f)));
        };
        if (v("Show").toBool())
            Providers.append({v("Id").toInt(), v("Name").toString(), v("Link").toString()});
    }
}

void TdmPingProvider::GetShownProviderIds(TVeyIntegerArray& Ids) {
    TKibPingProviderInfoArray shown;
    GetShownProviders(shown);
    for (const TKibPingProviderInfoRec& p : shown)
        Ids.append(p.Id);
}
