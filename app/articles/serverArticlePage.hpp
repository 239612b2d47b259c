// What the article and FAQ pages share: the web page with its loading overlay
// and spinner, the page's own request and a linked article's.
#pragma once

#include <memory>

#include "engine/core/spinner.hpp"
#include "shell/localHtmlPage.hpp"
#include "shell/pindleLib_images.hpp"
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"

namespace app {

class ServerArticlePage : public Screen {
 protected:
  // The spinner in the middle of the screen while the page's request runs.
  void showSpinner() {
    spinner_ = pindleLib::getSpinner();
    container->insert(spinner_);
    spinner_->x = m.centerX;
    spinner_->y = m.centerY;
  }
  void dropSpinner() {
    if (spinner_) spinner_->removeSelf();
    spinner_.reset();
  }
  // Leaving: the overlay goes, both requests end, the page and spinner are dropped.
  void endPage() {
    overlay_.remove();
    request_.cancel();
    articleRequest_.cancel();
    page_ = {};
    spinner_.reset();
  }

  LocalHtmlPage page_;
  PageOverlay overlay_;
  std::shared_ptr<eng::Spinner> spinner_;
  webService::Request request_, articleRequest_;
};

}  // namespace app
