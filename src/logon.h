#pragma once
// The logon form.
#include <QWidget>

class QLabel;

namespace kld {

class Logon : public QWidget {
    Q_OBJECT
public:
    explicit Logon(QWidget *parent = nullptr);

    QLabel *FormPic;
    QLabel *UserName;
};

} // namespace kld
