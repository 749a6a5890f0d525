/*
 * Places a selection in a test page from bracket or bar marks written in its text, and finds where
 * an element sits so that mouse events can be aimed at it.
 */
#include "PageMarkers.h"

#include "JebHTMLKitRunner.h"

#include <QVariant>

namespace {

// Text nodes are listed before any is edited. Offsets are read after earlier marks in that node
// are cut: "one [two] three" gives 4 for "[", then 7 for "]" in "one two] three". A lone "|" sets
// both ends to one point. A "[" needs its "]", since only the start is tested.
const char* const kSelectMarkers = R"(
(function () {
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    let start = null, end = null;
    const nodes = [];
    while (walker.nextNode()) nodes.push(walker.currentNode);
    for (const node of nodes) {
        for (const mark of ['[', ']', '|']) {
            const at = node.data.indexOf(mark);
            if (at < 0) continue;
            node.data = node.data.slice(0, at) + node.data.slice(at + 1);
            const point = {node: node, offset: at};
            if (mark === '[' || mark === '|') start = point;
            if (mark === ']' || mark === '|') end = point;
        }
    }
    if (!start) return false;
    const r = document.createRange();
    r.setStart(start.node, start.offset);
    r.setEnd(end.node, end.offset);
    %1
    return true;
})()
)";

}  // namespace

QString SelectMarkersScript(const char* selectRange) {
    return QString::fromLatin1(kSelectMarkers).arg(QString::fromLatin1(selectRange));
}

QPoint ElementCenter(QWebEnginePage* page, const QString& selector) {
    const QVariantList rect =
        RunJebKit(page, QStringLiteral("(function () { const r = document.querySelector('%1')"
                                       ".getBoundingClientRect(); return [r.left + r.width / 2,"
                                       " r.top + r.height / 2]; })()")
                            .arg(selector))
            .toList();
    if (rect.size() != 2)
        return {};
    return {rect[0].toInt(), rect[1].toInt()};
}
