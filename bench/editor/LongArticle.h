#pragma once

#include <QtGlobal>

class QDir;
class QTextDocument;

// Appends paragraphs of plain sentences until the text holds `chars`
// characters, a picture (its file written into `folder`) in every second
// paragraph up to `pictures`, and a 3x3 table after every tenth up to
// `tables`.
void FillLongArticle(QTextDocument& document, const QDir& folder, qsizetype chars, int pictures,
                     int tables);
