#include "KibFrameWebBrowser.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QString Escaped(const QString& text) {
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

}  // namespace

TframWebBrowser::TframWebBrowser(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framWebBrowser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QTextBrowser(this);
    view_->setObjectName(QStringLiteral("wbBrowser"));
    // A link in a status opens nothing by itself.
    view_->setOpenLinks(false);
    view_->setOpenExternalLinks(false);
    layout->addWidget(view_);
    connect(view_, &QTextBrowser::copyAvailable, this, [this](bool yes) {
        if (OnCopyEnabled)
            OnCopyEnabled(yes);
    });
}

QString TframWebBrowser::MessagePage(const TVeyMicroBlogPostRec& post,
                                     const QString& fallbackText) {
    const QString text = post.Text.isEmpty() ? fallbackText : post.Text;
    QString page =
        QStringLiteral("<html><body><p><b>%1</b> <span>%2</span></p><p>%3</p>")
            .arg(Escaped(post.User.DisplayName), Escaped(post.User.UserName), Escaped(text));
    if (post.HasRetweet)
        page += QStringLiteral("<blockquote><b>%1</b>: %2</blockquote>")
                    .arg(Escaped(post.Retweet.User.DisplayName), Escaped(post.Retweet.Text));
    return page + QStringLiteral("</body></html>");
}

void TframWebBrowser::ShowMessage(const TVeyMicroBlogPostRec& post, const QString& fallbackText) {
    html_ = MessagePage(post, fallbackText);
    view_->setHtml(html_);
    hasContent_ = true;
}

void TframWebBrowser::Clear() {
    html_.clear();
    view_->clear();
}

bool TframWebBrowser::CanCopy() const {
    return view_->textCursor().hasSelection();
}

bool TframWebBrowser::HasFocus() const {
    return view_->hasFocus();
}

void TframWebBrowser::CopySelection() {
    view_->copy();
}

void TframWebBrowser::SelectAll() {
    view_->selectAll();
}
