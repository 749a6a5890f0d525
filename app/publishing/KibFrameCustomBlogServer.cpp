/*
 * Lists blog engines in the shared two-column list and keeps a copy of them, so that the focused
 * row's id can be turned back into a whole engine record. The base list's open and link events are
 * passed on as OnServerOpen and OnHomepageClick.
 */
#include "KibFrameCustomBlogServer.h"

TframCustomBlogServer::TframCustomBlogServer(QWidget* owner)
    : TframCustomList(owner, "framCustomBlogServer", QStringLiteral("Server"),
                      QStringLiteral("Homepage")) {
    OnOpen = [this] {
        if (OnServerOpen)
            OnServerOpen();
    };
    // The id is not needed: the base list focuses the clicked row before it fires, so GetHomepage
    // reads the right link.
    OnLinkClicked = [this](int32_t) {
        QString address;
        GetHomepage(address);
        if (OnHomepageClick)
            OnHomepageClick(address);
    };
}

void TframCustomBlogServer::Load(const TVeySupportedBlogEngineArray& engines) {
    engines_ = engines;
    QList<TRow> rows;
    for (const TVeySupportedBlogEngineRec& engine : engines)
        rows.append({engine.Id, engine.DisplayName, engine.HomePage});
    LoadRows(rows);
}

bool TframCustomBlogServer::GetFocusedEngine(TVeySupportedBlogEngineRec& engine) const {
    int32_t id = 0;
    if (!FocusedId(id))
        return false;
    for (const TVeySupportedBlogEngineRec& e : engines_)
        if (e.Id == id) {
            engine = e;
            return true;
        }
    return false;
}

void TframCustomBlogServer::GetHomepage(QString& address) const {
    address = FocusedLinkText();
}
