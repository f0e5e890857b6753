/*
 * Gives tests typed pointers to the main window's controls, looked up by object name instead of
 * through the window's own members. controlNamed searches every descendant of the window carrying
 * a name and takes the first of the requested type; WindowControls runs it once for each control
 * when built from a window and keeps the results as plain pointers into that window. A missing or
 * mistyped control leaves its pointer null and adds one test failure, but the other lookups still
 * run.
 */
#pragma once
// The main window's controls as tests reach them: found by their object
// names (the designed component names), as any tool would find them. A
// control missing under its name fails the test that asks for it.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "drop_down_list.h"
#include "fret_table_view.h"
#include "picture_frame.h"

namespace grifograf::test {

// The child of `window` named `name`, of type T; null (and a test failure)
// where there is none.
template <typename T>
T* controlNamed(const QObject& window, const char* name) {
    // findChildren searches recursively, and several objects may share a name, so those of another
    // type are skipped rather than failing at once.
    for (QObject* child : window.findChildren<QObject*>(QLatin1String(name))) {
        if (auto* control = dynamic_cast<T*>(child)) {
            return control;
        }
    }
    // A name held only by objects of another type counts as missing too.
    ADD_FAILURE() << "the window has no control named " << name;
    return nullptr;
}

struct WindowControls {
    // Default-built, every pointer is null, the state before any window exists.
    WindowControls() = default;
    // Each control is looked up here once; children the window gains or loses later are not seen.
    explicit WindowControls(const QObject& w)
        : scaleLengthEdit(controlNamed<QLineEdit>(w, "Edit1")),
          scaleLengthLabel(controlNamed<QLabel>(w, "Label1")),
          intervalCoefLabel(controlNamed<QLabel>(w, "Label2")),
          intervalCoefEdit(controlNamed<QLineEdit>(w, "Edit2")),
          scaleLengthUnitLabel(controlNamed<QLabel>(w, "Label3")),
          intervalCoefUnitLabel(controlNamed<QLabel>(w, "Label4")),
          calculateButton(controlNamed<QPushButton>(w, "Button1")),
          fretCountList(controlNamed<DropDownList>(w, "ComboBox1")),
          fretCountLabel(controlNamed<QLabel>(w, "Label5")),
          pictureFrame(controlNamed<PictureFrame>(w, "ScrollBox1")),
          pictureView(controlNamed<PictureView>(w, "Image1")),
          fretTable(controlNamed<FretTableView>(w, "StringGrid1")),
          stringCountList(controlNamed<DropDownList>(w, "ComboBox2")),
          stringCountLabel(controlNamed<QLabel>(w, "Label7")),
          creditLabel(controlNamed<QLabel>(w, "Label6")),
          firstColumnLabel(controlNamed<QLabel>(w, "Label8")),
          secondColumnLabel(controlNamed<QLabel>(w, "Label9")),
          exitButton(controlNamed<QPushButton>(w, "Button2")),
          mainMenu(controlNamed<QMenuBar>(w, "MainMenu1")),
          fileMenu(controlNamed<QMenu>(w, "N1")),
          saveTableAction(controlNamed<QAction>(w, "html1")),
          savePictureAction(controlNamed<QAction>(w, "bmp1")),
          saveTemplatePdfAction(controlNamed<QAction>(w, "pdf1")),
          saveTemplateSvgAction(controlNamed<QAction>(w, "svg1")),
          saveTemplateDxfAction(controlNamed<QAction>(w, "dxf1")),
          saveTemplateCsvAction(controlNamed<QAction>(w, "csv1")),
          templateSettingsAction(controlNamed<QAction>(w, "templateSettings1")),
          previewTemplateAction(controlNamed<QAction>(w, "preview1")),
          printTemplateAction(controlNamed<QAction>(w, "print1")),
          temperamentAction(controlNamed<QAction>(w, "temperament1")),
          aboutAction(controlNamed<QAction>(w, "N2")) {}

    // Each field stays null where its lookup failed.
    QLineEdit* scaleLengthEdit = nullptr;
    QLabel* scaleLengthLabel = nullptr;
    QLabel* intervalCoefLabel = nullptr;
    QLineEdit* intervalCoefEdit = nullptr;
    QLabel* scaleLengthUnitLabel = nullptr;
    QLabel* intervalCoefUnitLabel = nullptr;
    QPushButton* calculateButton = nullptr;
    DropDownList* fretCountList = nullptr;
    QLabel* fretCountLabel = nullptr;
    PictureFrame* pictureFrame = nullptr;
    PictureView* pictureView = nullptr;
    FretTableView* fretTable = nullptr;
    DropDownList* stringCountList = nullptr;
    QLabel* stringCountLabel = nullptr;
    QLabel* creditLabel = nullptr;
    QLabel* firstColumnLabel = nullptr;
    QLabel* secondColumnLabel = nullptr;
    QPushButton* exitButton = nullptr;
    // Menu commands are QActions, found the same way as widgets since they are children of the
    // window too.
    QMenuBar* mainMenu = nullptr;
    QMenu* fileMenu = nullptr;
    QAction* saveTableAction = nullptr;
    QAction* savePictureAction = nullptr;
    QAction* saveTemplatePdfAction = nullptr;
    QAction* saveTemplateSvgAction = nullptr;
    QAction* saveTemplateDxfAction = nullptr;
    QAction* saveTemplateCsvAction = nullptr;
    QAction* templateSettingsAction = nullptr;
    QAction* previewTemplateAction = nullptr;
    QAction* printTemplateAction = nullptr;
    QAction* temperamentAction = nullptr;
    QAction* aboutAction = nullptr;
};

}  // namespace grifograf::test
