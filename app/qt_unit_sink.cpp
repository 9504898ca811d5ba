#include "app/qt_unit_sink.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace oberin {
namespace {

// One of the unit's records on its way to the GUI thread, owned by the event.
class UnitRecordEvent final : public QEvent {
public:
    static QEvent::Type eventType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit UnitRecordEvent(UnitRecord record) : QEvent(eventType()), record_(std::move(record)) {}
    const UnitRecord& record() const { return record_; }

private:
    UnitRecord record_;
};

}  // namespace

class QtUnitSink::Relay final : public QObject {
public:
    explicit Relay(UnitEvents& events) : events_(events) {}

    bool event(QEvent* e) override {
        if (e->type() == UnitRecordEvent::eventType()) {
            events_.dispatch(static_cast<const UnitRecordEvent&>(*e).record());
            return true;
        }
        return QObject::event(e);
    }

private:
    UnitEvents& events_;
};

QtUnitSink::QtUnitSink() : relay_(std::make_unique<Relay>(events_)) {}

QtUnitSink::~QtUnitSink() = default;

void QtUnitSink::publish(UnitRecord record) {
    QCoreApplication::postEvent(relay_.get(), new UnitRecordEvent(std::move(record)));
}

}  // namespace oberin
