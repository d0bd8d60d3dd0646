// Code as another user could plant it where a program may look for some: as the window module
// once looked for beside the program or in ../lib/eqmap/, and as a Qt plugin in a folder beside
// the program (generic/), under a key the user's environment asks for. Loading it runs its
// constructor, which leaves a marker file at EQMAP_PLANTED_MARKER. The program must never load it.
#include <QGenericPlugin>

#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void leaveMarker() {
    if (const char* marker = std::getenv("EQMAP_PLANTED_MARKER"))
        if (std::FILE* file = std::fopen(marker, "w")) std::fclose(file);
}

} // namespace

class PlantedPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "planted_window.json")
  public:
    QObject* create(const QString&, const QString&) override { return nullptr; }
};

// The entry the window module once had, so that a program still looking for one would run it.
extern "C" __attribute__((visibility("default"))) int eqmap_window_main(int, char**, const char*) {
    return 0;
}

#include "planted_window.moc"
