// Fonts by the app's font file names, and the one text layout that both the
// measurer and the renderer use, so measured boxes and drawn text agree.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QTextLayout>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/services/services.hpp"

namespace eng::qt {

class FontRegistry {
 public:
  FontRegistry();
  // Reads DIR/fonts.json ({"AppName.otf": "File.ttf", ...}) and registers the
  // files next to it. Returns the number of fonts registered.
  int load(const std::string& fontsDir);
  // The font for an app font name at a size in content points. Unknown
  // names get the regular face (or Qt's default when nothing is loaded).
  QFont font(const std::string& name, double size) const;
  bool knows(const std::string& name) const { return faces_.count(name) != 0; }
  // Fontconfig rules that add the folder's fonts and map each app font name
  // (with and without its extension) to its face, so web pages that ask for
  // the app's font names get them too. Empty when nothing was loaded.
  std::string fontconfigFile() const;

  // Layout device: 72 dpi, so one point of font size is one content unit.
  static const QPaintDevice* layoutDevice();

 private:
  std::map<std::string, QFont> faces_;
  QFont fallback_;
  std::string dir_;
};

// A laid-out text: lines positioned from (0, 0), each at its natural width.
struct TextBlock {
  std::unique_ptr<QTextLayout> layout;
  double width = 0;   // widest line
  double height = 0;  // lines times line spacing
};

// wrapWidth 0: one line per line feed, unwrapped.
TextBlock layoutText(const QString& text, const QFont& font, double wrapWidth);

// Laid-out texts by text, font, size and wrap width, the least recently used
// dropped first. The measurer fills it and the renderer draws from it, so a
// text measured at build is not laid out again for its first picture.
class TextLayouts {
 public:
  explicit TextLayouts(const FontRegistry& fonts, size_t capacity = 4000) : fonts_(fonts), capacity_(capacity) {}
  // The reference stays valid until the next call.
  const TextBlock& get(const std::string& text, const std::string& font, double size, double wrapWidth);
  size_t size() const { return order_.size(); }
  bool holds(const std::string& text, const std::string& font, double size, double wrapWidth) const;
  void clear();

 private:
  struct Entry {
    uint64_t hash;
    std::string text, font;
    double size, wrap;
    TextBlock block;
  };
  static uint64_t hash(const std::string& text, const std::string& font, double size, double wrap);
  std::list<Entry>::iterator find(uint64_t h, const std::string& text, const std::string& font, double size,
                                  double wrap) const;
  const FontRegistry& fonts_;
  size_t capacity_;
  mutable std::list<Entry> order_;  // most recently used first
  std::unordered_multimap<uint64_t, std::list<Entry>::iterator> index_;
};

class QtTextMeasurer : public TextMeasurer {
 public:
  explicit QtTextMeasurer(TextLayouts& layouts) : layouts_(layouts) {}
  TextSize measure(const std::string& text, const std::string& font, double size, double wrapWidth) override;

 private:
  TextLayouts& layouts_;
};

}  // namespace eng::qt
