// Draws the app's images from a manifest and copies the fonts and pages.
//
//   assetgen MANIFEST SOURCE_ASSETS OUT_DIR
//
// Every image is drawn at "scale" (2) pixels per point of its "size", from
// these parts, each optional, in this order: "bg" (a colour) or "gradient"
// (top and bottom colours), "shape", "items" (drawing steps), "glyph",
// "label". Coordinates are in points from the top left corner.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "glyphs.hpp"

using nlohmann::json;

namespace {

struct Fonts {
  std::map<std::string, QFont> byWeight;  // "regular", "bold", "italic", "light"
  // An unknown weight falls back to "regular", and to Qt's default font when that is not loaded
  // either, so a misspelt weight in the manifest raises no error. The face is copied before its
  // size is set, which leaves the stored one unchanged for the next caller.
  QFont get(const std::string& weight, double size) const {
    auto it = byWeight.find(weight);
    QFont f = it != byWeight.end() ? it->second : (byWeight.count("regular") ? byWeight.at("regular") : QFont());
    f.setPointSizeF(size);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
  }
};

// Turns the manifest's JSON into QPainter calls. It keeps only references to the palette and the
// fonts, so both must outlive it. image() is the entry point and runs the other drawing methods in
// a fixed order.
class Painter {
 public:
  Painter(const json& palette, const Fonts& fonts) : palette_(palette), fonts_(fonts) {}

  // Palette names are resolved by recursion, so an entry may name another entry as long as the
  // chain ends in a colour Qt can read. "none" is tested first, so a palette entry of that name
  // has no effect.
  QColor colour(const json& v) const {
    if (!v.is_string()) throw std::runtime_error("colour must be a string");
    std::string s = v.get<std::string>();
    if (s == "none") return Qt::transparent;
    if (palette_.contains(s)) return colour(palette_.at(s));
    QColor c;
    // Qt itself reads a nine-character form as #aarrggbb, with alpha in front, so the last two
    // digits are split off here. "#ff000080" becomes #ff0000 with alpha 0x80, which is 128.
    if (s.size() == 9 && s[0] == '#') {  // #rrggbbaa
      c = QColor(QString::fromStdString(s.substr(0, 7)));
      c.setAlpha(std::stoi(s.substr(7, 2), nullptr, 16));
    } else {
      c = QColor(QString::fromStdString(s));
    }
    if (!c.isValid()) throw std::runtime_error("unknown colour " + s);
    return c;
  }

  // The last two numbers are a width and a height, not the opposite corner. An element that is not
  // a number makes get() throw, and drawImages adds the image's path to that message.
  static QRectF rect(const json& r) {
    if (!r.is_array() || r.size() != 4) throw std::runtime_error("a box is [x, y, w, h]");
    return QRectF(r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>());
  }

  // Four numbers are the least accepted, so the result holds two points or more. The arrow code in
  // item() indexes the second and the last but one point and relies on this.
  static QPolygonF points(const json& p) {
    if (!p.is_array() || p.size() < 4 || p.size() % 2) throw std::runtime_error("points are [x1, y1, x2, y2, ...]");
    QPolygonF poly;
    for (size_t i = 0; i < p.size(); i += 2) poly << QPointF(p[i].get<double>(), p[i + 1].get<double>());
    return poly;
  }

  // Only sets the brush and the pen; the caller draws the outline afterwards. "gradient" wins over
  // "fill" and runs from the top to the bottom of box, and with neither the inside stays empty.
  void fillAndStroke(QPainter& p, const json& op, const QRectF& box) const {
    if (op.contains("gradient")) {
      QLinearGradient g(box.topLeft(), box.bottomLeft());
      g.setColorAt(0, colour(op["gradient"][0]));
      g.setColorAt(1, colour(op["gradient"][1]));
      p.setBrush(g);
    } else {
      p.setBrush(op.contains("fill") ? QBrush(colour(op["fill"])) : QBrush(Qt::NoBrush));
    }
    p.setPen(pen(op, "stroke"));
  }

  // The width is in points, because drawImages has scaled the painter: 1 covers 2 pixels at scale
  // 2. Without the key the result is no pen at all, so no outline is drawn.
  QPen pen(const json& op, const char* key) const {
    if (!op.contains(key)) return Qt::NoPen;
    QPen pen(colour(op[key]), op.value("width", 1.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Qt measures dashes in pen widths, so a line of width 2 gets dashes of 8 points and gaps of
    // 6.
    if (op.value("dash", false)) pen.setDashPattern({4, 3});
    return pen;
  }

  void text(QPainter& p, const json& op) const {
    QRectF box = rect(op.at("box"));
    QString str = QString::fromStdString(op.at("text").get<std::string>());
    QFont f = fonts_.get(op.value("weight", "regular"), op.value("size", 10.0));
    f.setUnderline(op.value("underline", false));
    // Each pass takes off 5%, so 10 becomes 9.5 and then 9.025. Shrinking stops once the size is 4
    // or less, even if the text is still too wide. Measuring against p.device() uses the image's
    // own density, so the width compares directly with the box in points.
    bool fit = op.value("fit", false);
    // "fit": one line, shrunk until it fits the box.
    while (fit && f.pointSizeF() > 4 && QFontMetricsF(f, p.device()).horizontalAdvance(str) > box.width())
      f.setPointSizeF(f.pointSizeF() * 0.95);
    p.setFont(f);
    p.setPen(colour(op.value("color", json("#000000"))));
    int flags = fit ? 0 : Qt::TextWordWrap;
    std::string align = op.value("align", "center"), valign = op.value("valign", "center");
    // A value other than the named ones centres the text on that axis.
    flags |= align == "left" ? Qt::AlignLeft : align == "right" ? Qt::AlignRight : Qt::AlignHCenter;
    flags |= valign == "top" ? Qt::AlignTop : valign == "bottom" ? Qt::AlignBottom : Qt::AlignVCenter;
    p.drawText(box, flags, str);
  }

  void shape(QPainter& p, const json& op, const QRectF& canvas) const {
    double inset = op.value("inset", 0.0);
    // "inset" counts only when the shape has no box of its own; it then moves all four sides of
    // the canvas inwards.
    QRectF box = op.contains("box") ? rect(op["box"]) : canvas.adjusted(inset, inset, -inset, -inset);
    // The border keys are written into a copy under the names fillAndStroke reads, since op is
    // const.
    json style = op;
    if (op.contains("border")) {
      style["stroke"] = op["border"];
      style["width"] = op.value("borderWidth", 1.0);
      // A pen straddles the outline it follows, so the box shrinks by half the width to keep the
      // whole border inside. On a canvas 100 wide with a border of 4, the outline runs from 2 to
      // 98 and the left stroke covers 0 to 4.
      double half = style["width"].get<double>() / 2;
      box = box.adjusted(half, half, -half, -half);
    }
    fillAndStroke(p, style, box);
    drawBox(p, op.value("type", "rect"), box, op.value("radius", 4.0));
  }

  // Draws with whatever brush and pen fillAndStroke has just set. "circle" is the same as
  // "ellipse", so it is round only in a square box, and an unknown type gives a plain rectangle.
  static void drawBox(QPainter& p, const std::string& type, const QRectF& box, double radius) {
    if (type == "circle" || type == "ellipse")
      p.drawEllipse(box);
    else if (type == "round")
      p.drawRoundedRect(box, radius, radius);
    else
      p.drawRect(box);
  }

  // Each kind sets its own brush and pen, so nothing carries over from the step before. Unlike the
  // type in shape(), an unknown kind is an error.
  void item(QPainter& p, const json& op) const {
    std::string kind = op.at("op").get<std::string>();
    if (kind == "rect" || kind == "round" || kind == "ellipse") {
      QRectF box = rect(op.at("box"));
      fillAndStroke(p, op, box);
      drawBox(p, kind, box, op.value("radius", 4.0));
    } else if (kind == "line") {
      QPolygonF pts = points(op.at("points"));
      p.setPen(pen(op, "stroke"));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(pts);
      std::string arrow = op.value("arrow", "");
      // Each head points along the segment that ends at it, so the start arrow takes the first two
      // points in reverse. arrowHead changes the pen and brush, so the line has to be drawn first.
      if (arrow == "end" || arrow == "both") arrowHead(p, pts[pts.size() - 2], pts.back(), op);
      if (arrow == "start" || arrow == "both") arrowHead(p, pts[1], pts[0], op);
    } else if (kind == "polygon") {
      QPolygonF pts = points(op.at("points"));
      fillAndStroke(p, op, pts.boundingRect());
      p.drawPolygon(pts);
    } else if (kind == "arc") {
      QRectF box = rect(op.at("box"));
      p.setPen(pen(op, "stroke"));
      p.setBrush(Qt::NoBrush);
      // Qt counts angles in sixteenths of a degree, so a span of 90 is passed as 1440. Zero is at
      // three o'clock and positive angles run anticlockwise.
      p.drawArc(box, static_cast<int>(op.value("start", 0.0) * 16), static_cast<int>(op.value("span", 90.0) * 16));
    } else if (kind == "text") {
      text(p, op);
    } else if (kind == "glyph") {
      glyph(p, op, rect(op.at("box")));
    } else {
      throw std::runtime_error("unknown drawing step " + kind);
    }
  }

  // Fills a triangle with its tip at to and its back corners 0.45 radians either side of the line.
  // A line running right to (10, 0) with width 1 has len 4, which puts the corners at about (6.4,
  // 1.7) and (6.4, -1.7). The line needs a "stroke", since at() throws without one.
  void arrowHead(QPainter& p, QPointF from, QPointF to, const json& op) const {
    double w = op.value("width", 1.0), len = std::max(4.0, w * 4);
    double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    QPolygonF head;
    head << to << QPointF(to.x() - len * std::cos(a - 0.45), to.y() - len * std::sin(a - 0.45))
         << QPointF(to.x() - len * std::cos(a + 0.45), to.y() - len * std::sin(a + 0.45));
    p.setPen(Qt::NoPen);
    p.setBrush(colour(op.at("stroke")));
    p.drawPolygon(head);
  }

  // "weight" is a number here that scales the line width, whereas in text() it names a font face.
  void glyph(QPainter& p, const json& op, const QRectF& box) const {
    std::string name = op.at("name").get<std::string>();
    QColor c = colour(op.value("color", json("#ffffff")));
    if (!glyphs::draw(p, name, box, c, op.value("weight", 1.0))) throw std::runtime_error("unknown glyph " + name);
  }

  // Later parts cover earlier ones, so the order of these blocks is part of the manifest's
  // meaning. With both "bg" and "gradient", the gradient is painted over the colour.
  void image(QPainter& p, const json& e, const QRectF& canvas) const {
    if (e.contains("bg")) p.fillRect(canvas, colour(e["bg"]));
    if (e.contains("gradient")) {
      QLinearGradient g(canvas.topLeft(), canvas.bottomLeft());
      g.setColorAt(0, colour(e["gradient"][0]));
      g.setColorAt(1, colour(e["gradient"][1]));
      p.fillRect(canvas, g);
    }
    if (e.contains("shape")) shape(p, e["shape"], canvas);
    if (e.contains("items"))
      for (auto& op : e["items"]) item(p, op);
    if (e.contains("glyph")) {
      const json& g = e["glyph"];
      QRectF box;
      if (g.contains("box")) {
        box = rect(g["box"]);
      } else {
        // The glyph gets a centred square sized from the shorter side: on a canvas of 100 by 50
        // the default 0.6 gives a side of 30 at (35, 10).
        double side = std::min(canvas.width(), canvas.height()) * g.value("fraction", 0.6);
        box = QRectF(canvas.center().x() - side / 2, canvas.center().y() - side / 2, side, side);
      }
      glyph(p, g, box);
    }
    if (e.contains("label")) {
      // Copied because text() requires a "box"; a label without one gets the whole canvas.
      json l = e["label"];
      if (!l.contains("box")) l["box"] = {0, 0, canvas.width(), canvas.height()};
      text(p, l);
    }
  }

 private:
  const json& palette_;
  const Fonts& fonts_;
};

// Copies the app's fonts with an index of their names, then registers the faces that Painter::text
// draws with. "from" is used as it stands, not joined to the source assets directory.
Fonts loadFonts(const json& manifest, const QString& out) {
  Fonts fonts;
  const json& f = manifest.at("fonts");
  QString from = QString::fromStdString(f.at("from").get<std::string>());
  QDir().mkpath(out + "/fonts");
  json map = json::object();
  for (auto& [appName, file] : f.at("map").items()) {
    QString src = from + "/" + QString::fromStdString(file.get<std::string>());
    QString dst = out + "/fonts/" + QFileInfo(src).fileName();
    // QFile::copy refuses to overwrite, so the result of an earlier run has to go first.
    QFile::remove(dst);
    if (!QFile::copy(src, dst)) throw std::runtime_error("cannot copy font " + src.toStdString());
    map[appName] = QFileInfo(src).fileName().toStdString();
  }
  std::ofstream(out.toStdString() + "/fonts/fonts.json") << map.dump(2) << "\n";
  // The generator's own text uses the same faces.
  for (auto& [weight, file] : f.at("faces").items()) {
    QString path = from + "/" + QString::fromStdString(file.get<std::string>());
    if (QFontDatabase::addApplicationFont(path) < 0) throw std::runtime_error("cannot load " + path.toStdString());
    // The family and style names are read from the font file itself, so the manifest gives only
    // file names. The 12 is needed just to open the file, as Fonts::get sets the real size.
    QRawFont raw(path, 12.0);
    QFont font(raw.familyName());
    font.setStyleName(raw.styleName());
    fonts.byWeight[weight] = font;
  }
  return fonts;
}

// "from" is relative to the source assets and "to" to the output directory, where missing folders
// are made. Without a "copy" list nothing happens.
void copyPages(const json& manifest, const QString& src, const QString& out) {
  for (auto& page : manifest.value("copy", json::array())) {
    QString from = src + "/" + QString::fromStdString(page.at("from").get<std::string>());
    QString to = out + "/" + QString::fromStdString(page.at("to").get<std::string>());
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    if (!QFile::copy(from, to)) throw std::runtime_error("cannot copy " + from.toStdString());
  }
}

// The first failure ends the run with the image's path put before the message; images already
// saved stay on disk.
int drawImages(const json& manifest, const Painter& painter, const QString& out) {
  double defaultScale = manifest.value("scale", 2.0);
  int n = 0;
  for (auto& e : manifest.at("images")) {
    std::string path = e.at("path").get<std::string>();
    try {
      double scale = e.value("scale", defaultScale);
      QRectF canvas(0, 0, e.at("size")[0].get<double>(), e.at("size")[1].get<double>());
      // Part pixels round up, so 25.2 points at scale 2 give 51 pixels. The 1e-6 absorbs
      // floating-point noise: 100 * 1.1 comes out just above 110 and would otherwise make 111.
      int pw = static_cast<int>(std::ceil(canvas.width() * scale - 1e-6));
      int ph = static_cast<int>(std::ceil(canvas.height() * scale - 1e-6));
      QImage img(pw, ph, QImage::Format_ARGB32_Premultiplied);
      bool jpeg = QString::fromStdString(path).endsWith(".jpg", Qt::CaseInsensitive);
      // JPEG has no transparency, so those images start out white.
      img.fill(jpeg ? Qt::white : Qt::transparent);
      // 72 dpi: a font of size n is n points high, as in the app.
      img.setDotsPerMeterX(2835);
      img.setDotsPerMeterY(2835);
      QPainter p(&img);
      p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
      p.scale(scale, scale);
      painter.image(p, e, canvas);
      // Drawing has to be finished before the image is converted and saved.
      p.end();
      QString file = out + "/" + QString::fromStdString(path);
      QDir().mkpath(QFileInfo(file).absolutePath());
      bool ok = jpeg ? img.convertToFormat(QImage::Format_RGB32).save(file, "JPG", 92) : img.save(file, "PNG");
      if (!ok) throw std::runtime_error("cannot write the file");
      ++n;
    } catch (const std::exception& ex) {
      throw std::runtime_error(path + ": " + ex.what());
    }
  }
  return n;
}

// Every other *.json beside the manifest adds its images (and palette
// colours) to it, in name order; one path drawn twice is an error.
void mergeExtraManifests(json& manifest, const QString& manifestPath) {
  QFileInfo main(manifestPath);
  std::set<std::string> paths;
  // The manifest's own paths go in first, so an extra file that repeats one of them is caught
  // below.
  for (auto& e : manifest.at("images")) paths.insert(e.at("path").get<std::string>());
  for (const QFileInfo& f : main.dir().entryInfoList({"*.json"}, QDir::Files, QDir::Name)) {
    // The manifest matches *.json too and must not be merged into itself.
    if (f.absoluteFilePath() == main.absoluteFilePath()) continue;
    std::ifstream in(f.absoluteFilePath().toStdString());
    auto extra = json::parse(in, nullptr, false);
    if (extra.is_discarded()) throw std::runtime_error(f.fileName().toStdString() + " does not parse");
    // Held in a named variable because items() only refers to its object; called on the temporary,
    // it would leave the loop reading a destroyed value.
    const json palette = extra.value("palette", json::object());
    // The first definition of a colour wins: the manifest's own, then the extra files' in name
    // order.
    for (auto& [name, colour] : palette.items())
      if (!manifest["palette"].contains(name)) manifest["palette"][name] = colour;
    const json images = extra.value("images", json::array());
    for (auto& e : images) {
      if (!paths.insert(e.at("path").get<std::string>()).second)
        throw std::runtime_error(e.at("path").get<std::string>() + " is drawn twice");
      manifest["images"].push_back(e);
    }
  }
}

}  // namespace

// Returns 2 for wrong usage, 1 when the manifest does not parse or a step fails, and 0 on success.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: assetgen MANIFEST SOURCE_ASSETS OUT_DIR\n";
    return 2;
  }
  // Qt's font and text classes need the application object, so it is made before loadFonts and any
  // drawing.
  QGuiApplication app(argc, argv);
  QString src = QString::fromLocal8Bit(argv[2]), out = QString::fromLocal8Bit(argv[3]);
  QDir().mkpath(out);
  std::ifstream in(argv[1]);
  auto manifest = json::parse(in, nullptr, false);
  if (manifest.is_discarded()) {
    std::cerr << "assetgen: manifest does not parse\n";
    return 1;
  }
  try {
    // Merging comes first, so that the palette copied below and the list drawImages walks already
    // hold the extra files' entries.
    mergeExtraManifests(manifest, QString::fromLocal8Bit(argv[1]));
    Fonts fonts = loadFonts(manifest, out);
    copyPages(manifest, src, out);
    json palette = manifest.value("palette", json::object());
    Painter painter(palette, fonts);
    int n = drawImages(manifest, painter, out);
    std::cout << "assetgen: " << n << " images in " << out.toStdString() << "\n";
  } catch (const std::exception& ex) {
    std::cerr << "assetgen: " << ex.what() << "\n";
    return 1;
  }
  return 0;
}
