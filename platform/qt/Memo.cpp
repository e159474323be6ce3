// Memos: multi-line edits whose key-press and paste hooks see the text before it is typed, pasted or committed by
// an input method, and that take no more of it than their maximum length.
#include "platform/qt/Widget.h"

#include <algorithm>
#include <limits>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace ui {

namespace {

class MemoWidget : public QTextEdit {
public:
    MemoWidget(Memo* owner, QWidget* parent) : QTextEdit(parent), owner_(owner)
    {
        setAcceptRichText(false);
        setTabChangesFocus(true); // Tab moves on to the next control, as in any dialog; it types nothing
    }
    bool centred = false;
    int lineCountHint = 0; // lines added since the memo was last emptied or set

    void ApplyAlignment()
    {
        if (!centred)
            return;
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(Qt::AlignHCenter);
        cursor.mergeBlockFormat(format);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!e->text().isEmpty() && !isReadOnly() &&
            !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            String typed = FromQt(e->text());
            const String before = typed;
            if (owner_->OnKeyPress)
                owner_->OnKeyPress(typed);
            if (typed != before) {
                if (typed != u"\x1b")
                    Insert(ToQt(typed));
                e->accept();
                return;
            }
            if (Adds(typed) && typed.size() > Room()) {
                Insert(ToQt(typed));
                e->accept();
                return;
            }
        }
        QTextEdit::keyPressEvent(e);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source->hasText())
            return;
        String text = FromQt(source->text());
        // Qt drops a byte-order mark at the start of the bytes it decodes; the paste hook is to see it, as it sees
        // every other character that is no text of the memo.
        if (source->data(QStringLiteral("text/plain")).startsWith("\xEF\xBB\xBF") &&
            (text.empty() || text.front() != u'\uFEFF'))
            text.insert(text.begin(), u'\uFEFF');
        if (owner_->OnPaste)
            owner_->OnPaste(text);
        Insert(ToQt(text));
    }
    // Text from an input method (or a compose key) is filtered and limited as pasted text is; what is still
    // being composed is not text of the memo yet.
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        if (e->commitString().isEmpty() || isReadOnly()) {
            QTextEdit::inputMethodEvent(e);
            return;
        }
        String text = FromQt(e->commitString());
        if (owner_->OnPaste)
            owner_->OnPaste(text);
        bool cut = false;
        QInputMethodEvent filtered(e->preeditString(), e->attributes());
        filtered.setCommitString(Fit(ToQt(text), cut), e->replacementStart(), e->replacementLength());
        QTextEdit::inputMethodEvent(&filtered);
        e->accept();
        if (cut && owner_->OnLimit)
            owner_->OnLimit();
    }

private:
    // A key whose text adds to the memo rather than edits it (backspace, delete) or is ignored by it.
    static bool Adds(const String& typed)
    {
        if (typed.size() != 1)
            return true;
        const char16_t c = typed[0];
        return c == u'\r' || c == u'\n' || c == u'\t' || (c >= 0x20 && c != 0x7F);
    }
    // How many characters may replace the selection before the memo reaches its maximum length.
    std::size_t Room() const
    {
        const std::size_t limit = owner_->MaxLength();
        if (limit == 0)
            return std::numeric_limits<std::size_t>::max();
        const QTextCursor cursor = textCursor();
        const auto length = static_cast<std::size_t>(document()->characterCount() - 1);
        const auto kept = length - static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart());
        return kept < limit ? limit - kept : 0;
    }
    // The text cut to the room left, never between the two halves of a character outside the BMP.
    QString Fit(const QString& text, bool& cut) const
    {
        const std::size_t room = Room();
        cut = static_cast<std::size_t>(text.size()) > room;
        if (!cut)
            return text;
        qsizetype keep = static_cast<qsizetype>(room);
        if (keep > 0 && text.at(keep - 1).isHighSurrogate())
            --keep;
        return text.left(keep);
    }
    void Insert(const QString& text)
    {
        bool cut = false;
        const QString fitted = Fit(text, cut);
        if (!fitted.isEmpty())
            insertPlainText(fitted);
        if (cut && owner_->OnLimit)
            owner_->OnLimit();
    }

    Memo* owner_;
};

} // namespace

Memo::Memo(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), Place(new MemoWidget(this, ParentWidget(parent)), bounds))
{
    As<QTextEdit>(*this)->setLineWrapMode(QTextEdit::WidgetWidth);
}
String Memo::Text() const
{
    QString raw = As<QTextEdit>(*this)->document()->toRawText();
    raw.replace(QChar(QChar::ParagraphSeparator), QChar(u'\n'));
    raw.replace(QChar(QChar::LineSeparator), QChar(u'\n'));
    return FromQt(raw);
}
void Memo::SetText(const String& text)
{
    auto* w = As<MemoWidget>(*this);
    w->lineCountHint = text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), u'\n'));
    w->setPlainText(ToQt(text));
    w->ApplyAlignment();
}
void Memo::AddLine(const String& line)
{
    auto* w = As<MemoWidget>(*this);
    w->lineCountHint += 1;
    if (w->lineCountHint == 1 && w->document()->isEmpty()) {
        w->setPlainText(ToQt(line));
    } else {
        QTextCursor cursor(w->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        cursor.insertText(ToQt(line));
    }
    w->ApplyAlignment();
}
void Memo::Clear()
{
    As<MemoWidget>(*this)->lineCountHint = 0;
    As<MemoWidget>(*this)->clear();
}
void Memo::SetReadOnly(bool readOnly) { As<QTextEdit>(*this)->setReadOnly(readOnly); }
void Memo::SetCentredLines(bool centred)
{
    As<MemoWidget>(*this)->centred = centred;
    As<MemoWidget>(*this)->ApplyAlignment();
}
void Memo::SetScrollBars(bool vertical)
{
    As<QTextEdit>(*this)->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    As<QTextEdit>(*this)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace ui
