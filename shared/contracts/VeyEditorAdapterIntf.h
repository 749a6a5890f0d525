#pragma once

// The contract between the HTML editor and each of its two views, the
// WYSIWYG view and the source view. Every view implements every operation;
// one it cannot perform does nothing and answers neutrally. The order of
// the operations is fixed.

#include "Interfaces.h"
#include "JovEditorIntf.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;
class TJebEditorFindReplace;
struct TJebPhotoInfo;

// The working folder of an editor and the files in it.
struct TJebTempInfoRec {
    QString WorkFolder;
    QString PageFile;
    QString StyleFile;
    QString IntroImageFile;
    QString IntroElement;
};
