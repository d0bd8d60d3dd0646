#include "GmtSource.h"

#include <gmt.h>

#include <cmath>
#include <memory>
#include <stdexcept>

bool GeoGrid::isLand(GeoPoint p) const {
    const long column = std::lround((p.lon - west) / step);
    const long row = std::lround((north - p.lat) / step);
    if (column < 0 || column >= columns || row < 0 || row >= rows) return false;
    return land[static_cast<std::size_t>(row) * columns + column] != 0;
}

GmtSource::GmtSource() {
    // NOHISTORY keeps GMT from leaving a gmt.history file in the working directory.
    api_ = GMT_Create_Session("mapgen", GMT_PAD_DEFAULT, GMT_SESSION_NOEXIT | GMT_SESSION_NOHISTORY, nullptr);
    if (!api_) throw std::runtime_error("cannot start a GMT session");
}

GmtSource::~GmtSource() {
    GMT_Destroy_Session(api_);
}

void GmtSource::call(const char* module, const QString& arguments) {
    QByteArray text = arguments.toLatin1();
    if (GMT_Call_Module(api_, module, GMT_MODULE_CMD, text.data()) != GMT_NOERROR)
        throw std::runtime_error(std::string("GMT ") + module + " failed: " + text.constData());
}

namespace {

// GMT hands results back as objects in memory (GMT_OUT and GMT_IS_REFERENCE come from two enums).
constexpr unsigned kOutputByReference = unsigned(GMT_OUT) | unsigned(GMT_IS_REFERENCE);

// Frees a data object that GMT handed over.
struct DestroyData {
    void* api;
    void operator()(void* data) const { GMT_Destroy_Data(api, &data); }
};

// A virtual file that receives one module's output in memory, and the output once read. Both
// are released when it goes out of scope, on every path: first the file is closed, then the
// data read from it are destroyed.
class VirtualFile {
  public:
    VirtualFile(void* api, unsigned family, unsigned geometry) : api_(api), data_(nullptr, DestroyData{api}) {
        if (GMT_Open_VirtualFile(api_, family, geometry, kOutputByReference, nullptr, name_) != GMT_NOERROR)
            throw std::runtime_error("cannot open a GMT virtual file");
    }
    ~VirtualFile() { GMT_Close_VirtualFile(api_, name_); }
    VirtualFile(const VirtualFile&) = delete;
    VirtualFile& operator=(const VirtualFile&) = delete;

    QString name() const { return QString::fromLatin1(name_); }

    // The module's output, null if there is none; it stays valid as long as the file object.
    template <class T> const T* read() {
        data_.reset(GMT_Read_VirtualFile(api_, name_));
        return static_cast<const T*>(data_.get());
    }

  private:
    void* api_;
    char name_[GMT_VF_LEN] = {};
    std::unique_ptr<void, DestroyData> data_; // destroyed after the destructor has closed the file
};

QString regionOption(const GeoBox& box) {
    return QStringLiteral("-R%1/%2/%3/%4").arg(box.west).arg(box.east).arg(box.south).arg(box.north);
}

} // namespace

GeoGrid GmtSource::landMask(const GeoBox& box, int stepSeconds) {
    VirtualFile file(api_, GMT_IS_GRID, GMT_IS_SURFACE);
    // -Df: full resolution; -N: ocean, land, lake, island in lake, pond on island. All levels are
    // kept (no -A level limit) so that lakes come out as water.
    call("grdlandmask", QStringLiteral("%1 -I%2s -Df -N0/1/0/1/0 -G%3")
                            .arg(regionOption(box))
                            .arg(stepSeconds)
                            .arg(file.name()));
    const GMT_GRID* grid = file.read<GMT_GRID>();
    if (!grid) throw std::runtime_error("GMT returned no land mask");

    GeoGrid result;
    result.west = grid->header->wesn[0];
    result.north = grid->header->wesn[3];
    result.step = grid->header->inc[0];
    result.columns = static_cast<int>(grid->header->n_columns);
    result.rows = static_cast<int>(grid->header->n_rows);
    result.land.resize(static_cast<std::size_t>(result.columns) * result.rows);
    for (int row = 0; row < result.rows; ++row)
        for (int column = 0; column < result.columns; ++column)
            result.land[static_cast<std::size_t>(row) * result.columns + column] =
                grid->data[GMT_Get_Index(api_, grid->header, row, column)] > 0.5f;
    return result;
}

std::vector<GeoPath> GmtSource::nationalBorders(const GeoBox& box) {
    VirtualFile file(api_, GMT_IS_DATASET, GMT_IS_LINE);
    // -N1: national boundaries only; -M dumps the lines instead of plotting them.
    call("coast", QStringLiteral("%1 -N1 -M -Df ->%2").arg(regionOption(box), file.name()));
    const GMT_DATASET* data = file.read<GMT_DATASET>();
    if (!data) throw std::runtime_error("GMT returned no borders");

    std::vector<GeoPath> paths;
    for (uint64_t t = 0; t < data->n_tables; ++t) {
        const GMT_DATATABLE* table = data->table[t];
        for (uint64_t s = 0; s < table->n_segments; ++s) {
            const GMT_DATASEGMENT* segment = table->segment[s];
            GeoPath path;
            for (uint64_t i = 0; i < segment->n_rows; ++i) {
                double lon = segment->data[0][i];
                // Keep the path on the box's side of the date line.
                while (lon < box.west - 180)
                    lon += 360;
                while (lon >= box.west + 180)
                    lon -= 360;
                path.push_back({segment->data[1][i], lon});
            }
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

std::vector<LevelledPath> GmtSource::worldPieces(char resolution, bool borders) {
    VirtualFile file(api_, GMT_IS_DATASET, GMT_IS_LINE);
    // -M dumps the pieces GMT would draw; -W takes every shoreline level, -N1 national borders.
    // No area limit (-A0), so that the smallest islands and lakes of the resolution are kept.
    call("coast", QStringLiteral("-R0/360/-90/90 -D%1 -A0 %2 -M ->%3")
                      .arg(QLatin1Char(resolution))
                      .arg(borders ? QStringLiteral("-N1") : QStringLiteral("-W"))
                      .arg(file.name()));
    const GMT_DATASET* data = file.read<GMT_DATASET>();
    if (!data) throw std::runtime_error("GMT returned no shorelines");

    std::vector<LevelledPath> pieces;
    for (uint64_t t = 0; t < data->n_tables; ++t) {
        const GMT_DATATABLE* table = data->table[t];
        for (uint64_t s = 0; s < table->n_segments; ++s) {
            const GMT_DATASEGMENT* segment = table->segment[s];
            // The header reads "Shore Bin # 12, Level 1" (or "Border Bin # ...").
            const QString header = QString::fromLatin1(segment->header ? segment->header : "");
            const qsizetype at = header.lastIndexOf(QLatin1String("Level "));
            const int level = at < 0 ? 0 : QStringView(header).mid(at + 6).toInt();
            if (level < 1 || segment->n_rows < 2) continue;
            LevelledPath piece{level, {}};
            piece.path.reserve(segment->n_rows);
            for (uint64_t i = 0; i < segment->n_rows; ++i)
                piece.path.push_back({segment->data[1][i], segment->data[0][i]});
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}
