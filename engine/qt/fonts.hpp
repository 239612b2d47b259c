// Fonts by the app's font file names, and the one text layout that both the
// measurer and the renderer use, so measured boxes and drawn text agree.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QTextLayout>
#include <map>
#include <memory>
#include <string>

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

  // Layout device: 72 dpi, so one point of font size is one content unit.
  static const QPaintDevice* layoutDevice();

 private:
  std::map<std::string, QFont> faces_;
  QFont fallback_;
};

// A laid-out text: lines positioned from (0, 0), each at its natural width.
struct TextBlock {
  std::unique_ptr<QTextLayout> layout;
  double width = 0;   // widest line
  double height = 0;  // lines times line spacing
};

// wrapWidth 0: one line per line feed, unwrapped.
TextBlock layoutText(const QString& text, const QFont& font, double wrapWidth);

class QtTextMeasurer : public TextMeasurer {
 public:
  explicit QtTextMeasurer(const FontRegistry& fonts) : fonts_(fonts) {}
  TextSize measure(const std::string& text, const std::string& font, double size, double wrapWidth) override;

 private:
  const FontRegistry& fonts_;
};

}  // namespace eng::qt
