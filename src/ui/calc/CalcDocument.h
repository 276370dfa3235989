#pragma once

#include "ui/calc/CalcReport.h"

#include <QFont>
#include <QList>
#include <QRectF>

class QPagedPaintDevice;

// A report on the pages of a printer or a PDF writer, laid out in points rather than screen pixels: the
// parts in the order of CalcExport::blocks, the table across the page's width with its header row on every
// page, and the total never alone on a page. Page numbers at the foot once there is more than one page.
namespace CalcDocument {
// Layout sizes, points.
inline constexpr double kBodyPoints = 11;
inline constexpr double kTablePoints = 10;
inline constexpr double kTitlePoints = 14;

// One piece of text or a cell's frame at its place on a page; coordinates in points from the top left of the
// area inside the margins.
struct Item {
    QRectF rect;
    QString text;
    QFont font; // pixel size in tenths of a point
    int flags = 0;
    bool frame = false; // a cell: its border, filled when `shaded`
    bool shaded = false;
};
using Page = QList<Item>;

// The pages of the report on an area of `width` x `height` points.
QList<Page> layOut(const CalcReport& report, const RegionalSettings& regional, double width, double height);
// Draws them on the device, inside the margins of its page layout.
void print(const CalcReport& report, const RegionalSettings& regional, QPagedPaintDevice& device);
} // namespace CalcDocument
