/*
 * Ties a form to one child object that holds its registry entry and sets its window title. The
 * caption itself lives in a dynamic property of the form: setFormCaption() writes it, then has the
 * publisher's follow() carry it to the registry entry. The program-wide list of publishers lets a
 * change of language reach the titles of forms already made.
 */
#include "published_caption.h"

#include "platform/captions.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace kld::platform {
namespace {

// The static_casts below rely on no other direct child of a form bearing this name.
const QString kPublisherName = QStringLiteral("kld_caption_publisher");
constexpr const char *kCaptionProperty = "kldCaption";

bool &titleIsSpanish()
{
    static bool spanish = false;
    return spanish;
}

class CaptionPublisher;
std::vector<QPointer<CaptionPublisher>> &publishers()
{
    static std::vector<QPointer<CaptionPublisher>> all;
    return all;
}

class CaptionPublisher : public QObject {
public:
    explicit CaptionPublisher(QWidget *form)
        : QObject(form), m_form(form)
    {
        setObjectName(kPublisherName);
        form->installEventFilter(this);
        publishers().emplace_back(this);
        retitle();
        follow();
    }

    ~CaptionPublisher() override
    {
        // The QPointer still points here, since QObject's own destructor clears it later, so this
        // entry is matched by address.
        std::erase_if(publishers(), [this](const QPointer<CaptionPublisher> &p) {
            return p.isNull() || p.data() == this;
        });
    }

    void follow()
    {
        // A form placed inside another loses its entry; made top-level again, it gets a new one
        // with the caption stored by then.
        if (m_withdrawn || !m_form->isWindow())
            m_caption.reset();
        else if (m_caption)
            m_caption->rename(formCaption(m_form));
        else
            m_caption.emplace(formCaption(m_form));
    }

    void retitle() { m_form->setWindowTitle(courseTitle()); }

    void withdraw()
    {
        // Set first, as follow() reads it; nothing clears it, so later captions are stored but not
        // published.
        m_withdrawn = true;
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
    QWidget *m_form;
    std::optional<ScopedCaption> m_caption;
    bool m_withdrawn = false;
};

} // namespace

QObject *publishCaption(QWidget *form)
{
    // Direct children only: a published form nested in this one has a publisher of its own.
    if (auto *existing = form->findChild<QObject *>(kPublisherName, Qt::FindDirectChildrenOnly))
        return existing;
    return new CaptionPublisher(form);
}

void setFormCaption(QWidget *form, const QString &caption)
{
    form->setProperty(kCaptionProperty, caption);
    static_cast<CaptionPublisher *>(publishCaption(form))->follow();
}

void withdrawCaption(QWidget *form)
{
    static_cast<CaptionPublisher *>(publishCaption(form))->withdraw();
}

QString formCaption(const QWidget *form)
{
    return form->property(kCaptionProperty).toString();
}

QString courseTitle()
{
    return titleIsSpanish() ? QStringLiteral("El Método Quorvin") : QStringLiteral("The Quorvin Method");
}

void setCourseTitleSpanish(bool spanish)
{
    titleIsSpanish() = spanish;
    for (const QPointer<CaptionPublisher> &publisher : publishers()) {
        if (publisher)
            publisher->retitle();
    }
}

void showWithStyle(QWidget *form, WindowStyle style)
{
    if (style == WindowStyle::Hidden)
        return;
    const bool focus = style == WindowStyle::NormalFocus || style == WindowStyle::MaximizedFocus ||
                       style == WindowStyle::MinimizedFocus;
    // Qt reads this attribute as the window is shown, so it must be set before the calls below.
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
