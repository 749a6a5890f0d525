#pragma once

#include <QPoint>
#include <QString>

class QWebEnginePage;

// Finds "[" and "]" (or a lone "|" for the caret) in the body's text, removes
// them and selects between them. `selectRange` is the statement that takes
// the range `r`; the script's value is false when the body has no marker.
[[nodiscard]] QString SelectMarkersScript(const char* selectRange);

// The centre of the first element that the selector finds, in the view; a
// null point when there is none.
[[nodiscard]] QPoint ElementCenter(QWebEnginePage* page, const QString& selector);
