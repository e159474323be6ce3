// Answers real modal windows (message boxes and modal forms) from a timer, in the order they open.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

struct SeenModal {
    QString caption;
    QString text; // a message box's text
    QString name; // the window's object name
};

class ModalHelper : public QObject {
public:
    ModalHelper()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
        qApp->installEventFilter(this);
    }
    ~ModalHelper() override
    {
        timer_.stop();
        qApp->removeEventFilter(this);
    }

    // The next modal window that opens: optionally act on it, then press the button with this text
    // (or close it by its close box when the text is empty).
    ModalHelper& Then(const QString& button, std::function<void(QWidget*)> act = {})
    {
        replies_.push_back({button, std::move(act)});
        return *this;
    }
    ModalHelper& ThenClose(std::function<void(QWidget*)> act = {}) { return Then(QString(), std::move(act)); }

    const std::vector<SeenModal>& Seen() const { return seen_; }
    bool AllAnswered() const { return replies_.empty(); }
    // Modal windows that opened with no reply left, or without the button to press; they were closed
    // by their close box.
    int Unexpected() const { return unexpected_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every showing of a window is a new modal to answer, even of a form shown before.
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            watched->setProperty(AnsweredMark, false);
        return false;
    }

private:
    static constexpr const char* AnsweredMark = "modalHelperAnswered";
    struct Reply {
        QString button;
        std::function<void(QWidget*)> act;
    };

    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || answering_)
            return;
        if (modal->property(AnsweredMark).toBool())
            return;
        modal->setProperty(AnsweredMark, true);
        answering_ = true;
        SeenModal seen{modal->windowTitle(), QString(), modal->objectName()};
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            seen.text = box->text();
        seen_.push_back(seen);
        if (replies_.empty()) {
            ++unexpected_;
            Finish(modal, QString());
        } else {
            Reply reply = std::move(replies_.front());
            replies_.pop_front();
            if (reply.act)
                reply.act(modal);
            Finish(modal, reply.button);
        }
        answering_ = false;
    }

    void Finish(QWidget* modal, const QString& button)
    {
        if (!button.isEmpty()) {
            for (QAbstractButton* b : modal->findChildren<QAbstractButton*>()) {
                if (b->text() == button && b->isVisible()) {
                    // The click may open a nested modal window: click from the event loop, so that this
                    // timer goes on firing while the nested window is up.
                    answering_ = false;
                    QTimer::singleShot(0, b, &QAbstractButton::click);
                    return;
                }
            }
            ++unexpected_; // no such button: a window other than the expected one
        }
        answering_ = false;
        modal->close();
    }

    QTimer timer_;
    std::deque<Reply> replies_;
    std::vector<SeenModal> seen_;
    bool answering_ = false;
    int unexpected_ = 0;
};
