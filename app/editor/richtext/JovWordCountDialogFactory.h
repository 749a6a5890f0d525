#pragma once

// How the article task shows its word count: a function it calls with the
// counts. By default it runs TfrmJovDlgWordCount; tests and other hosts may
// set their own.

#include <cstdint>
#include <functional>

class QWidget;

struct TJovWordCountValues {
    int32_t TotalWords = -1;
    int32_t NonAsianWords = -1;
    int32_t AsianCharacters = -1;
    int32_t CharactersNoSpaces = -1;
    int32_t CharactersWithSpaces = -1;
    int32_t Paragraphs = -1;
    int32_t Lines = -1;
};

using TJovWordCountDialogFunc = std::function<void(QWidget* parent, const TJovWordCountValues&)>;

// An empty function puts the default back.
void JovSetWordCountDialog(TJovWordCountDialogFunc show);
void JovShowWordCountDialog(QWidget* parent, const TJovWordCountValues& values);
