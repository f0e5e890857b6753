#pragma once
// What the batch command draws and writes through Qt, for grifograf-cli-qt:
// the picture (QtGui's glyphs), the table page (QtCore's Windows-1251), the
// template's DXF (QtCore's Windows-1251) and PDF (QtGui), and its SVG (plain
// C++, kept with the other drawings: TemplateFileKind::qtProgram).
// grifograf-cli links none of it and hands every run that needs it over.

#include <functional>
#include <optional>

#include "cli.h"
#include "image.h"
#include "template_pages.h"

namespace grifograf {

class QtFileWriters : public QtFiles {
public:
    // `beforeDrawing` runs before the picture or the PDF is drawn: the
    // program makes its Qt application object there.
    explicit QtFileWriters(std::function<void()> beforeDrawing = {});

    void beforeDrawing() override;
    FretCalcResult calculateAndDraw(const CalculationInputs& inputs, const std::string& separator,
                                    FretTableTarget& table, FretSpacing& spacing) override;
    void checkPicture() override;
    void layOutTemplatePdf(const TemplateGeometry& geometry) override;
    void savePicture(const std::string& fileName) override;
    void saveTablePage(const std::string& fileName, const CalculationInputs& inputs,
                       const GridCells& table) override;
    void saveTemplateFile(TemplateFile file, const std::string& fileName,
                          const TemplateGeometry& geometry) override;

private:
    std::function<void()> beforeDrawing_;
    // The window's picture control, as it stands before its first drawing.
    Image image_{InitialPictureWidth, InitialPictureHeight};
    std::optional<TemplatePages> pdfPages_;
};

}  // namespace grifograf
