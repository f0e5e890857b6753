#pragma once
// The template's PDF for grifograf-cli-qt: its pages laid out and painted
// through Qt (QtGui's fonts and PDF writer). grifograf-cli links none of it
// and hands every run that wants a PDF over.

#include <functional>
#include <optional>

#include "cli.h"
#include "template_pages.h"

namespace grifograf {

class QtFileWriters : public QtFiles {
public:
    // `makeApplication` runs once, before the pages are laid out: the program
    // makes its Qt application object there.
    explicit QtFileWriters(std::function<void()> makeApplication = {});

    void layOutTemplatePdf(const TemplateGeometry& geometry) override;
    void saveTemplatePdf(const std::string& fileName, const TemplateGeometry& geometry) override;

private:
    std::function<void()> makeApplication_;
    std::optional<TemplatePages> pdfPages_;
};

}  // namespace grifograf
