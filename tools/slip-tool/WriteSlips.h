#pragma once

#include "Arguments.h"

#include <QStringList>

#include <cstddef>

class QImage;
class TfvlTitulo;

// The printed slips of the bar-code run: --pdf PASTA writes each title's slip as a PDF through
// GerarPDF (no printing, origin "A") into PASTA; --ficha PASTA its compensation picture as a PNG.

// Whether the raw arguments ask for slips: drawing text needs the GUI application.
bool WantsSlips(int argc, char** argv);
// Creates the folder `dir` and those above it; raises, with the reason, when it cannot.
void MakeFolder(const QString& dir);
// Creates the folders asked for and installs the slip forms; raises when a folder cannot be made.
void PrepareSlips(const Arguments& a);
// Writes a picture as a PNG file; raises the write failure.
void SavePicture(const QImage& picture, const QString& png);
// Writes the title's files; their paths, to follow the title's line.
QStringList WriteSlips(TfvlTitulo& title, size_t index, const Arguments& a);
