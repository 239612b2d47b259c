/*
 * Registers the app's font files with Qt, finds faces by app font name, and lays text out into
 * positioned lines. Layout runs against one shared 72 dpi device, so results do not depend on the
 * screen. TextLayouts caches the laid-out blocks: a list holds them in order of use, and a hash
 * index of iterators into that list finds them, so both must change together. QtTextMeasurer reads
 * its sizes from the same cache.
 */
#include "engine/qt/fonts.hpp"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace eng::qt {

const QPaintDevice* FontRegistry::layoutDevice() {
  // Made once and never deleted, so cached layouts can keep pointing at it until the process ends.
  static QImage* device = [] {
    auto* img = new QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    // 72 dpi: 72 / 0.0254 dots per metre, which Qt rounds back to 72 exactly.
    img->setDotsPerMeterX(2835);
    img->setDotsPerMeterY(2835);
    return img;
  }();
  return device;
}

FontRegistry::FontRegistry() { fallback_.setHintingPreference(QFont::PreferNoHinting); }

int FontRegistry::load(const std::string& fontsDir) {
  QString dir = QString::fromStdString(fontsDir);
  QFile f(dir + "/fonts.json");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  dir_ = QFileInfo(dir).absoluteFilePath().toStdString();
  auto map = nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
  // With exceptions off, malformed JSON parses to a discarded value, which is no object and so
  // counts as nothing loaded.
  if (!map.is_object()) return 0;
  int n = 0;
  // Qt keeps application fonts for the whole process: register each file once.
  static std::map<QString, QFont> registered;
  for (auto& [name, file] : map.items()) {
    if (!file.is_string()) continue;
    QString path = dir + "/" + QString::fromStdString(file.get<std::string>());
    auto known = registered.find(path);
    if (known == registered.end()) {
      int id = QFontDatabase::addApplicationFont(path);
      // A failed file is not remembered, so the next load tries it again.
      if (id < 0) continue;
      // The file's own family and style name pick the face; several files
      // share one family, so the style name tells them apart.
      QRawFont raw(path, 12.0);
      QFont font(raw.isValid() ? raw.familyName() : QFontDatabase::applicationFontFamilies(id).value(0));
      if (raw.isValid()) font.setStyleName(raw.styleName());
      font.setHintingPreference(QFont::PreferNoHinting);
      known = registered.emplace(path, font).first;
    }
    // Several names may share a file; n counts names. Items come in key order, so without a
    // Regular face the alphabetically first usable name stays the fallback, and with several the
    // last one wins.
    faces_[name] = known->second;
    // Unknown names get the regular face (or the first one loaded).
    if (++n == 1 || known->second.styleName() == "Regular") fallback_ = known->second;
  }
  return n;
}

namespace {
// Quotes pass unchanged, since the result is put in element text, not in attributes.
std::string xmlText(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}
}  // namespace

std::string FontRegistry::fontconfigFile() const {
  if (faces_.empty()) return {};
  std::string x = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
  x += "  <dir>" + xmlText(dir_) + "</dir>\n";
  for (const auto& [name, face] : faces_) {
    std::string family = xmlText(face.family().toStdString());
    std::string style = face.styleName().toLower().toStdString();
    std::string edits = "<edit name=\"family\" mode=\"assign\" binding=\"same\"><string>" + family + "</string></edit>";
    // The regular face leaves weight and slant to the page, so its bold and
    // italic text still get the family's bold and italic faces.
    if (style == "bold") edits += "<edit name=\"weight\" mode=\"assign\"><const>bold</const></edit>";
    if (style == "light") edits += "<edit name=\"weight\" mode=\"assign\"><const>light</const></edit>";
    if (style == "italic") edits += "<edit name=\"slant\" mode=\"assign\"><const>italic</const></edit>";
    // A face named "Demo-Bold.otf" gets rules for that and for "Demo-Bold"; a name with no dot
    // gets the same rule twice.
    std::string bare = name.substr(0, name.rfind('.'));
    for (const std::string& n : {name, bare})
      x += "  <match target=\"pattern\"><test name=\"family\"><string>" + xmlText(n) + "</string></test>" + edits +
           "</match>\n";
  }
  return x + "</fontconfig>\n";
}

QFont FontRegistry::font(const std::string& name, double size) const {
  auto it = faces_.find(name);
  QFont f = it == faces_.end() ? fallback_ : it->second;
  // Qt rejects point sizes of zero or less.
  f.setPointSizeF(std::max(0.5, size));
  return f;
}

TextBlock layoutText(const QString& text, const QFont& font, double wrapWidth) {
  TextBlock b;
  QString t = text;
  // QTextLayout takes one paragraph and breaks it at line separators, not at line feeds.
  t.replace(QLatin1Char('\n'), QChar::LineSeparator);
  b.layout = std::make_unique<QTextLayout>(t, font, const_cast<QPaintDevice*>(FontRegistry::layoutDevice()));
  QTextOption opt;
  opt.setWrapMode(wrapWidth > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
  b.layout->setTextOption(opt);
  double spacing = QFontMetricsF(font, FontRegistry::layoutDevice()).lineSpacing();
  double y = 0;
  b.layout->beginLayout();
  for (;;) {
    QTextLine line = b.layout->createLine();
    if (!line.isValid()) break;
    // Unwrapped lines still end at each line separator.
    line.setLineWidth(wrapWidth > 0 ? wrapWidth : 1e6);
    line.setPosition(QPointF(0, y));
    y += spacing;
    b.width = std::max(b.width, line.naturalTextWidth());
  }
  b.layout->endLayout();
  // Lines advance by the same spacing, so three lines at 14 start at 0, 14 and 28 and make 42; the
  // height is never under one line.
  b.height = std::max(y, spacing);
  return b;
}

uint64_t TextLayouts::hash(const std::string& text, const std::string& font, double size, double wrap) {
  uint64_t h = std::hash<std::string>{}(text);
  h = h * 31 + std::hash<std::string>{}(font);
  h = h * 31 + std::hash<double>{}(size);
  return h * 31 + std::hash<double>{}(wrap);
}

// Different keys may share a hash, so the full key is compared. order_ is mutable so that this
// const search can return iterators get() may splice.
std::list<TextLayouts::Entry>::iterator TextLayouts::find(uint64_t h, const std::string& text, const std::string& font,
                                                          double size, double wrap) const {
  auto [first, last] = index_.equal_range(h);
  for (auto it = first; it != last; ++it) {
    auto e = it->second;
    if (e->size == size && e->wrap == wrap && e->text == text && e->font == font) return e;
  }
  return order_.end();
}

// Asking does not count as use: the entry keeps its place.
bool TextLayouts::holds(const std::string& text, const std::string& font, double size, double wrap) const {
  return find(hash(text, font, size, wrap), text, font, size, wrap) != order_.end();
}

const TextBlock& TextLayouts::get(const std::string& text, const std::string& font, double size, double wrap) {
  uint64_t h = hash(text, font, size, wrap);
  auto known = find(h, text, font, size, wrap);
  if (known != order_.end()) {
    // splice moves the node without copying, so the iterators in index_ stay valid.
    order_.splice(order_.begin(), order_, known);
    return known->block;
  }
  // One entry leaves for a new one, its index entry first, while the list iterator is still valid.
  // The empty check lets a capacity of 0 work: the list then holds just the newest text.
  if (order_.size() >= capacity_ && !order_.empty()) {
    auto oldest = std::prev(order_.end());
    auto [f, l] = index_.equal_range(oldest->hash);
    for (auto it = f; it != l; ++it)
      if (it->second == oldest) {
        index_.erase(it);
        break;
      }
    order_.pop_back();
  }
  order_.push_front({h, text, font, size, wrap, layoutText(QString::fromStdString(text), fonts_.font(font, size), wrap)});
  index_.emplace(h, order_.begin());
  return order_.front().block;
}

void TextLayouts::clear() {
  index_.clear();
  order_.clear();
}

TextSize QtTextMeasurer::measure(const std::string& text, const std::string& font, double size, double wrapWidth) {
  const TextBlock& b = layouts_.get(text, font, size, wrapWidth);
  return {b.width, b.height};
}

}  // namespace eng::qt
