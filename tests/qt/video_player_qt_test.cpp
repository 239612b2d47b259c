// The video player page in a real web view: its local page loads although
// the player's address cannot be reached, the view shows and the overlay
// goes; pictures on three screen shapes.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "shell/app.hpp"
#include "engine/core/webview.hpp"
#include "engine/qt/window.hpp"
#include "shell/globals.hpp"
#include "qt_fixture.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

namespace {

using namespace eng;

TEST(QtVideoPlayer, TheLocalPageLoadsAndShowsOnThreeShapes) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 640}, {1080, 2340}}) {
    qt_testing::QtStage st(w, h, /*simulator=*/false);
    qt::StageWindow window{*st.backend};
    window.resize(w, h);
    app::App a(st.rt());
    a.start();
    window.show();
    st.backend->advance(2000);  // past the splash
    // No such host: the frame fails, the page around it still loads.
    a.globals().youtubeVideoURL = "https://video.invalid/embed/none";
    a.globals().youtubeVideoTitle = "Pre-Operational Checks Builders' Merchants";
    app::gotoScene(app::scene::kCourseVideo);
    auto overlayUp = [&] {
      bool up = false;
      forEachObject(st.rt().stagePtr(), [&](const ObjectPtr& o) { up = up || o->debugName == "loadingOverlay"; });
      return up;
    };
    auto views = objectsOfKind<WebView>(st.rt().stagePtr(), Kind::WebView);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(overlayUp());
    ASSERT_TRUE(st.waitFor("the page shown and its overlay gone", [&] { return views[0]->isVisible && !overlayUp(); }));
    QImage picture = window.grab().toImage();
    QString size = QString("%1x%2").arg(w).arg(h);
    EXPECT_TRUE(picture.save(QDir::tempPath() + "/oskra-video-player-" + size + ".png"));
  }
}

}  // namespace
