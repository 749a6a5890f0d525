#pragma once

#include "JebClipboardUtilsIntf.h"

// Reads HTML put on the clipboard by a browser or an office program. Belongs
// on the UI thread.
class TJebClipboardUtils : public TInterfacedObjectOf<IJebClipboardUtils> {
public:
    void GetHTMLClipboard(TJebClipboardHTMLRec& Result) override;
    bool IsFormatAvailable(const QString& FormatName) override;
};

class TJebManageClipboard : public TInterfacedObjectOf<IJebManageClipboard> {
public:
    bool IsFormatAvailable(const QString& FormatName) override;

private:
    IPtr<TJebClipboardUtils> utils_;
};

// Takes an "HTML Format" block apart. Raises the silent abort when the block
// has no version head, lacks an offset, or its offsets do not fit its length;
// EConvertError for an offset that is not a number.
void ParseHTMLClipboardData(const QByteArray& data, TJebClipboardHTMLRec& Result);
