#pragma once
// zzTimer, the idle monitor: a hidden form loaded while the program waits for the learner (when the
// learner's AutoShutDown is on). This one counts nothing yet.
#include <QWidget>

namespace kld::conversation {

class ZzTimer : public QWidget {
    Q_OBJECT
public:
    explicit ZzTimer(QWidget *parent = nullptr);
};

} // namespace kld::conversation
