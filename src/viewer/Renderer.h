#pragma once

#include "catalogue/Conversion.h"
#include "list/ListLoader.h"

#include <QCoreApplication>
#include <QStringList>

// A picture drawn without the window: the steps a user takes in it (paste, load, choose a map,
// step down to a record or plot them all, copy), done by the same code, to a file.
struct RenderRequest {
    QString list;   // the list's file; "-" for standard input
    QString output; // the picture's file: .png, .gif or .bmp
    ListShape shape = ListShape::SideBySide;
    int map = 4;    // 1 .. 7; 7 is the Far East map
    int record = 1; // the record drawn, when not all
    bool all = false;
    bool exaggerateDepth = false; // the "x3 Depth" box
    ImportOptions import;         // a catalogue is converted first, with these options
    // One picture for each record, `output` being a FramePattern: Each as `record` would draw
    // the record, BuildUp the records from the first to it as stepping down with "STAY" ticked
    // draws them.
    enum class Frames { None, Each, BuildUp };
    Frames frames = Frames::None;
    int delayMs = 200; // between the frames of an animated GIF
};

struct RenderOutcome {
    bool ok = false;
    QString error;       // one line, when !ok
    QStringList notices; // what the load had to tell, one line each
};

class Renderer {
    Q_DECLARE_TR_FUNCTIONS(Renderer)

  public:
    // Loads the list through the scratch file in `scratchFolder` (ending with '/'), plots and
    // saves the picture. Nothing is written when it fails. The map pictures are compiled into
    // the program (maps/EmbeddedPictures.h), so no file of theirs is looked for.
    static RenderOutcome render(const RenderRequest& request, const QString& scratchFolder);
};
