#include "published_caption.h"

#include "platform/captions.h"

#include <QEvent>
#include <QWidget>

#include <optional>

namespace kld::platform {
namespace {

const QString kPublisherName = QStringLiteral("kld_caption_publisher");

class CaptionPublisher : public QObject {
public:
    explicit CaptionPublisher(QWidget *form)
        : QObject(form), m_form(form)
    {
        setObjectName(kPublisherName);
        connect(form, &QWidget::windowTitleChanged, this, &CaptionPublisher::follow);
        form->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_form && event->type() == QEvent::ParentChange)
            follow();
        return false;
    }

private:
    void follow()
    {
        if (!m_form->isWindow())
            m_caption.reset();
        else if (m_caption)
            m_caption->rename(m_form->windowTitle());
        else
            m_caption.emplace(m_form->windowTitle());
    }

    QWidget *m_form;
    std::optional<ScopedCaption> m_caption;
};

} // namespace

QObject *publishCaption(QWidget *form)
{
    if (auto *existing = form->findChild<QObject *>(kPublisherName, Qt::FindDirectChildrenOnly))
        return existing;
    return new CaptionPublisher(form);
}

void showWithStyle(QWidget *form, WindowStyle style)
{
    if (style == WindowStyle::Hidden)
        return;
    const bool focus = style == WindowStyle::NormalFocus || style == WindowStyle::MaximizedFocus ||
                       style == WindowStyle::MinimizedFocus;
    form->setAttribute(Qt::WA_ShowWithoutActivating, !focus);
    if (style == WindowStyle::MinimizedFocus || style == WindowStyle::MinimizedNoFocus)
        form->showMinimized();
    else if (style == WindowStyle::MaximizedFocus)
        form->showMaximized();
    else
        form->show();
    if (focus)
        form->activateWindow();
}

} // namespace kld::platform
