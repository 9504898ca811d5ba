#include "dialogs/compare_wnd.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "model/value_limits.h"
#include "ui/keyed_text.h"

namespace oberin {
namespace {

QString keyed(const std::string& text) {
    return ui::formatKeyed(QString::fromStdString(text), {});
}

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
    auto item = std::make_unique<QTableWidgetItem>(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item.release();  // the table owns its items
}

}  // namespace

CCompareWnd::CCompareWnd(QWidget* owner)
    : SkinDialog(QStringLiteral("XML_COMPARE"), QStringLiteral("comparewnd"), owner),
      table_(qobject_cast<QTableWidget*>(control(QStringLiteral("compare_table")))) {
    closeOnClick(QStringLiteral("confirm_btn"), KeepWindow);
    closeOnClick(QStringLiteral("third_btn"), TakeOther);
    if (auto* keep = qobject_cast<QPushButton*>(control(QStringLiteral("confirm_btn")))) {
        keep->setDefault(true);
        keep->setFocus(Qt::OtherFocusReason);
    }
    if (table_ != nullptr) {
        table_->setColumnCount(4);
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table_->verticalHeader()->setVisible(false);
        table_->verticalHeader()->setDefaultSectionSize(24);
        table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        table_->setWordWrap(false);
        table_->setAlternatingRowColors(true);
        table_->setShowGrid(false);
        table_->horizontalHeader()->setMinimumSectionSize(72);
    }
}

void CCompareWnd::fill(const View& view, std::span<const TuneChange> changes) {
    ui::setKeyedText(control(QStringLiteral("MessageTitle")), view.title);
    ui::setKeyedWindowTitle(this, view.title);
    ui::setKeyedText(control(QStringLiteral("compare_summary")), view.summary);
    ui::setKeyedText(control(QStringLiteral("third_btn")), view.takeCaption);
    if (table_ == nullptr) {
        return;
    }
    table_->setHorizontalHeaderLabels({ui::formatKeyed(QStringLiteral("${compare_output}"), {}),
                                       ui::formatKeyed(QStringLiteral("${compare_setting}"), {}),
                                       ui::formatKeyed(QStringLiteral("${compare_window}"), {}),
                                       ui::formatKeyed(view.otherColumn, {})});
    table_->setRowCount(static_cast<int>(changes.size()));
    int row = 0;
    for (const TuneChange& change : changes) {
        const std::string channel = tuneChannelText(change.place);
        table_->setItem(row, 0,
                        cell(channel.empty() ? keyed("${compare_scene_wide}") : keyed(channel)));
        table_->setItem(row, 1, cell(keyed(tuneSettingText(change.place))));
        table_->setItem(row, 2, cell(keyed(shortNumber(change.before)), Qt::AlignRight));
        table_->setItem(row, 3, cell(keyed(shortNumber(change.after)), Qt::AlignRight));
        ++row;
    }
}

int CCompareWnd::run(QWidget* owner, const View& view, std::span<const TuneChange> changes) {
    CCompareWnd w(owner);
    w.fill(view, changes);
    return w.exec();
}

}  // namespace oberin
