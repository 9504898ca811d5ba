// The menus and the other layouts of the skin, checked against the tables of the code.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <memory>

#include "model/speaker_types.h"
#include "ui/skin.h"
#include "ui/skin_menu.h"

namespace oberin {
namespace {

TEST(SkinLayouts, EveryLayoutLoadsWithItsItems) {
    // Each entry pairs a skin layout with the object names its menu items must carry; every item
    // must cast to QPushButton, so an item of another widget class fails the check as surely as a
    // missing one.
    const struct {
        const char* layout;
        std::vector<const char*> items;
    } menus[] = {
        {"xml/option_menu.ui",
         {"option_item_firmware_upgrade", "option_item_reset_default", "option_item_about",
          "option_item_language"}},
        {"xml/scene_menu.ui",
         {"scene_item_load_scene", "scene_item_saveas_scene", "scene_item_delete_scene",
          "scene_item_load_file", "scene_item_save_file", "scene_item_load_whole",
          "scene_item_save_whole"}},
        {"xml/advance_menu.ui",
         {"advance_item_autocal", "advance_item_mixer", "advance_item_poweroff_delay",
          "advance_item_ktv", "advance_item_noise_threshold"}},
    };
    for (const auto& m : menus) {
        // ASSERT inside the loop ends the whole test at the first layout that does not load, since
        // looking items up in it would only pile up failures.
        ui::SkinMenu menu(QLatin1String(m.layout), nullptr);
        ASSERT_TRUE(menu.loaded()) << m.layout;
        for (const char* item : m.items) {
            // qobject_cast gives null both when no widget has the name and when the widget is not
            // a QPushButton, so one check covers both cases.
            auto* b = qobject_cast<QPushButton*>(menu.controls().widget(item));
            EXPECT_NE(b, nullptr) << m.layout << " " << item;
        }
    }
    // The output menu has an item for every speaker type, with the type's menu text, and its
    // group headers are not items.
    ui::SkinMenu output(QStringLiteral("xml/output_menu.ui"), nullptr);
    // The speaker type table drives this loop, so a type added to it without its item in
    // output_menu.ui fails here.
    for (const SpeakerTypeInfo& type : kSpeakerTypes) {
        const std::string id(type.menuItemId);
        auto* item = qobject_cast<QAbstractButton*>(output.controls().widget(id));
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(output.controls().text(id), output.controls().resolve(type.menuText)) << id;
    }
    for (const SpeakerMenuHeader& header : kSpeakerMenuHeaders) {
        const std::string id(header.menuItemId);
        QWidget* w = output.controls().widget(id);
        ASSERT_NE(w, nullptr) << id;
        // A header must exist and show its resolved text, yet must not be a button, so it cannot
        // be chosen like an item.
        EXPECT_EQ(qobject_cast<QAbstractButton*>(w), nullptr) << id;
        EXPECT_EQ(output.controls().text(id), output.controls().resolve(header.menuText)) << id;
    }
    // The unique_ptr deletes each loaded widget at the end of its iteration.
    for (const QString& name : ui::Skin::instance().resourceNames()) {
        std::unique_ptr<QWidget> w(ui::Skin::instance().load(name));
        EXPECT_NE(w, nullptr) << name.toStdString();
    }
}

}  // namespace
}  // namespace oberin
