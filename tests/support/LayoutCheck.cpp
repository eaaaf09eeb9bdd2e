#include "testsupport/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>

#include "testsupport/QuandoVisivel.h"
#include "testsupport/ToolOutput.h"

namespace testsupport {

namespace {

// Room the styles leave about a text in a list item and a grid cell.
constexpr int kFolgaItem = 6;

QString semAtalho(QString texto) {
  texto.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  texto.remove(u'&');
  texto.replace(u'\x01', u'&');
  return texto;
}

int largura(const QFontMetrics& fm, const QString& texto) {
  int maior = 0;
  for (const QString& linha : semAtalho(texto).split(u'\n'))
    maior = std::max(maior, fm.horizontalAdvance(linha));
  return maior;
}

QString nome(const QWidget* w) {
  const QString n = w->objectName();
  return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

// The control's own path below the window, for the messages.
QString caminho(const QWidget* w) {
  QStringList partes;
  for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
    if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
      partes.prepend(p->objectName());
  return partes.isEmpty() ? nome(w) : partes.join(u'.');
}

class Verificador {
 public:
  Verificador(QWidget* janela, const RegrasDeLayout& regras) : m_janela(janela), m_regras(regras) {}

  QStringList falhas() {
    examina(m_janela);
    return m_falhas;
  }

 private:
  void falha(const QWidget* w, const QString& texto) {
    m_falhas << QStringLiteral("%1: %2: %3").arg(nome(m_janela), caminho(w), texto);
  }

  bool permitida(const QWidget* a, const QWidget* b) const {
    for (const auto& s : m_regras.sobreposicoes)
      if ((s.a == a->objectName() && s.b == b->objectName()) ||
          (s.a == b->objectName() && s.b == a->objectName()))
        return true;
    return false;
  }

  // Widgets drawn as one control (an edit's inner parts, a grid's scroll area) are not
  // walked into; a scroll area that holds a page of its own (the report viewer) is.
  static bool composto(const QWidget* w) {
    if (qobject_cast<const QScrollArea*>(w)) return false;
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QAbstractButton*>(w);
  }

  void examina(QWidget* w) {
    textoCabe(w);
    corDesabilitada(w);
    if (auto* t = qobject_cast<QTableView*>(w)) grade(t);
    if (auto* l = qobject_cast<QListWidget*>(w)) itensCabem(l);
    if (auto* tb = qobject_cast<QTabBar*>(w)) abasCabem(tb);
    if (composto(w)) return;

    QList<QWidget*> filhos;
    for (QObject* o : w->children()) {
      auto* f = qobject_cast<QWidget*>(o);
      if (f && !f->isWindow() && f->isVisible()) filhos << f;
    }
    const QRect dentro = w->rect();
    // A scroll area's page is larger than its viewport on purpose.
    const bool rolagem = w->parentWidget() && qobject_cast<QScrollArea*>(w->parentWidget()) &&
                         static_cast<QScrollArea*>(w->parentWidget())->viewport() == w;
    for (int i = 0; i < filhos.size(); ++i) {
      QWidget* a = filhos[i];
      if (!rolagem && a->width() > 0 && a->height() > 0 && !dentro.contains(a->geometry()))
        falha(a, QStringLiteral("outside its parent (%1,%2 %3x%4 in %5x%6)")
                     .arg(a->x())
                     .arg(a->y())
                     .arg(a->width())
                     .arg(a->height())
                     .arg(w->width())
                     .arg(w->height()));
      for (int j = i + 1; j < filhos.size(); ++j) {
        QWidget* b = filhos[j];
        if (a->geometry().intersects(b->geometry()) && !permitida(a, b))
          falha(a, QStringLiteral("overlaps %1").arg(caminho(b)));
      }
      examina(a);
    }
  }

  void textoCabe(const QWidget* w) {
    const QFontMetrics fm(w->font());
    QString texto;
    int espaco = 0;
    if (auto* l = qobject_cast<const QLabel*>(w)) {
      if (l->wordWrap() || l->text().isEmpty()) return;
      texto = l->text();
      if (Qt::mightBeRichText(texto) && l->textFormat() != Qt::PlainText) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setHtml(texto);
        texto = doc.toPlainText();
      }
      espaco = l->contentsRect().width() - 2 * l->margin();
    } else if (auto* c = qobject_cast<const QCheckBox*>(w)) {
      QStyleOptionButton opt;
      opt.initFrom(c);
      opt.text = c->text();
      texto = c->text();
      espaco = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c).width();
    } else if (auto* r = qobject_cast<const QRadioButton*>(w)) {
      QStyleOptionButton opt;
      opt.initFrom(r);
      opt.text = r->text();
      texto = r->text();
      espaco = r->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, r).width();
    } else if (auto* p = qobject_cast<const QPushButton*>(w)) {
      QStyleOptionButton opt;
      opt.initFrom(p);
      opt.text = p->text();
      texto = p->text();
      espaco = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p).width();
      if (!p->icon().isNull()) espaco -= p->iconSize().width() + 4;
    } else if (auto* t = qobject_cast<const QToolButton*>(w)) {
      texto = t->text();
      espaco = t->width() - 2 * t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, t);
      const bool icone = !t->icon().isNull();
      if (t->toolButtonStyle() == Qt::ToolButtonIconOnly ||
          (icone && t->toolButtonStyle() == Qt::ToolButtonFollowStyle))
        return;
      if (icone && t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
        espaco -= t->iconSize().width() + 4;
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
      texto = g->title();
      espaco = g->width() - 16;
    } else {
      return;
    }
    if (texto.isEmpty()) return;
    const int precisa = largura(fm, texto);
    if (precisa > espaco)
      falha(w, QStringLiteral("\"%1\" needs %2 pixels, has %3")
                   .arg(semAtalho(texto))
                   .arg(precisa)
                   .arg(espaco));
  }

  void corDesabilitada(const QWidget* w) {
    if (w->isEnabled()) return;
    const bool botao = qobject_cast<const QAbstractButton*>(w) &&
                       !qobject_cast<const QCheckBox*>(w) && !qobject_cast<const QRadioButton*>(w);
    if (!botao && !qobject_cast<const QLabel*>(w) && !qobject_cast<const QCheckBox*>(w) &&
        !qobject_cast<const QRadioButton*>(w))
      return;
    const QPalette::ColorRole papel = botao ? QPalette::ButtonText : QPalette::WindowText;
    const QPalette& p = w->palette();
    if (p.color(QPalette::Disabled, papel) == p.color(QPalette::Active, papel))
      falha(w, QStringLiteral("disabled, drawn in the enabled text colour %1")
                   .arg(p.color(QPalette::Active, papel).name()));
  }

  void itensCabem(QListWidget* l) {
    const QFontMetrics fm(l->font());
    const int espaco = l->viewport()->width();
    for (int i = 0; i < l->count(); ++i) {
      const int precisa = fm.horizontalAdvance(l->item(i)->text()) + kFolgaItem;
      if (precisa > espaco)
        falha(l, QStringLiteral("item \"%1\" needs %2 pixels, has %3")
                     .arg(l->item(i)->text())
                     .arg(precisa)
                     .arg(espaco));
    }
  }

  void abasCabem(QTabBar* t) {
    const QFontMetrics fm(t->font());
    for (int i = 0; i < t->count(); ++i) {
      const QRect r = t->tabRect(i);
      const int precisa = largura(fm, t->tabText(i));
      if (!t->rect().contains(r) || precisa > r.width())
        falha(t, QStringLiteral("tab \"%1\" needs %2 pixels, shows %3")
                     .arg(semAtalho(t->tabText(i)))
                     .arg(precisa)
                     .arg(t->rect().intersected(r).width()));
    }
  }

  // The grid's name as the form gives it: the table's own or its nearest named holder's.
  static QStringList nomesDaGrade(const QWidget* t) {
    QStringList nomes;
    for (const QWidget* p = t; p && !p->isWindow(); p = p->parentWidget())
      if (!p->objectName().isEmpty()) nomes << p->objectName();
    return nomes;
  }

  void grade(QTableView* t) {
    QAbstractItemModel* m = t->model();
    if (!m) return;
    const QStringList nomes = nomesDaGrade(t);
    const QHeaderView* h = t->horizontalHeader();
    const QFontMetrics fm(t->font());
    const QFontMetrics fmTitulo(h->font());
    for (int c = 0; c < m->columnCount(); ++c) {
      if (t->isColumnHidden(c)) continue;
      const QString titulo = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      const int tem = h->sectionSize(c);
      if (h->isVisible() && fmTitulo.horizontalAdvance(titulo) + kFolgaItem > tem)
        falha(t, QStringLiteral("column title \"%1\" needs %2 pixels, has %3")
                     .arg(titulo)
                     .arg(fmTitulo.horizontalAdvance(titulo) + kFolgaItem)
                     .arg(tem));
      for (const auto& col : m_regras.colunas) {
        if (!nomes.contains(col.grade) || col.titulo != titulo) continue;
        if (tem < col.largura)
          falha(t, QStringLiteral("column \"%1\" is %2 pixels wide, the form gives %3")
                       .arg(titulo)
                       .arg(tem)
                       .arg(col.largura));
        for (int r = 0; r < std::min(m->rowCount(), 100); ++r) {
          const QString celula = m->data(m->index(r, c), Qt::DisplayRole).toString();
          const int precisa = fm.horizontalAdvance(celula) + kFolgaItem;
          if (precisa > tem)
            falha(t, QStringLiteral("cell \"%1\" of column \"%2\" cut (%3 of %4 pixels)")
                         .arg(celula, titulo)
                         .arg(tem)
                         .arg(precisa));
        }
      }
    }
    for (const auto& col : m_regras.colunas) {
      if (!nomes.contains(col.grade)) continue;
      bool achou = false;
      for (int c = 0; c < m->columnCount() && !achou; ++c)
        achou = !t->isColumnHidden(c) &&
                m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == col.titulo;
      if (!achou) falha(t, QStringLiteral("no visible column \"%1\"").arg(col.titulo));
    }
  }

  QWidget* m_janela;
  const RegrasDeLayout& m_regras;
  QStringList m_falhas;
};

}  // namespace

QStringList FalhasDeLayout(QWidget* janela, const RegrasDeLayout& regras) {
  QApplication::processEvents();
  // NV_LAYOUT_SHOTS names a folder for the picture of each window and page checked.
  if (const QString pasta = qEnvironmentVariable("NV_LAYOUT_SHOTS"); !pasta.isEmpty()) {
    QString arquivo = janela->objectName();
    for (const QTabWidget* abas : janela->findChildren<QTabWidget*>())
      if (abas->isVisible()) arquivo += u'-' + QString::number(abas->currentIndex());
    janela->grab().save(QDir(pasta).filePath(arquivo + QStringLiteral(".png")));
  }
  return Verificador(janela, regras).falhas();
}

QStringList FalhasEmCadaPagina(QWidget* janela, const RegrasDeLayout& regras) {
  QStringList falhas = FalhasDeLayout(janela, regras);
  for (QTabWidget* abas : janela->findChildren<QTabWidget*>()) {
    if (!abas->isVisible()) continue;
    const int atual = abas->currentIndex();
    for (int i = 0; i < abas->count(); ++i) {
      if (i == atual) continue;
      abas->setCurrentIndex(i);
      for (const QString& f : FalhasDeLayout(janela, regras))
        if (!falhas.contains(f)) falhas << f;
    }
    abas->setCurrentIndex(atual);
  }
  return falhas;
}

QString TextoLidoNaTela(QWidget* janela) {
  QApplication::processEvents();
  // Tesseract reads screen text best at a few times its size; one thread, as the suite runs
  // many programs at once.
  qputenv("OMP_THREAD_LIMIT", "1");
  const QImage imagem = janela->grab().toImage();
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(QStringLiteral("janela.png"));
  imagem.scaled(imagem.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(arquivo);
  return toolOutput(QStringLiteral("tesseract"),
                    {arquivo, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("por"),
                     QStringLiteral("--psm"), QStringLiteral("11")})
      .simplified();
}

QStringList ChecaJanela(const QString& nome, const std::function<void()>& abre,
                        const RegrasDeLayout& regras, const QStringList& legiveis) {
  RegrasDeLayout todas = regras;
  todas.sobreposicoes << FaixaDaBarra();
  QStringList falhas;
  bool vista = false;
  const auto verifica = [&](QWidget* w) {
    vista = true;
    falhas << FalhasEmCadaPagina(w, todas);
    if (!legiveis.isEmpty()) {
      QString lido;
      auto* abas = w->findChild<QTabWidget*>();
      const int atual = abas ? abas->currentIndex() : 0;
      for (int i = 0; i < (abas ? abas->count() : 1); ++i) {
        if (abas) abas->setCurrentIndex(i);
        lido += TextoLidoNaTela(w) + u' ';
      }
      if (abas) abas->setCurrentIndex(atual);
      for (const QString& legenda : legiveis)
        if (!lido.contains(legenda))
          falhas
              << QStringLiteral("%1: the OCR does not read \"%2\" in: %3").arg(nome, legenda, lido);
    }
    w->close();
  };
  {
    QuandoVisivel quando(nome, verifica);
    // An error on the way shows the error form, which would wait for the user.
    QuandoVisivel erro(QStringLiteral("F_Erro"), [&](QWidget* w) {
      if (nome == QLatin1String("F_Erro")) return;
      QString texto;
      for (const QPlainTextEdit* e : w->findChildren<QPlainTextEdit*>())
        texto += e->toPlainText();
      falhas << QStringLiteral("%1: the error form showed: %2").arg(nome, texto);
      w->close();
    });
    // So does a message nobody expected.
    QuandoVisivel mensagem(QStringLiteral("MessageDlg"), [&](QWidget* w) {
      if (nome == QLatin1String("MessageDlg")) return;
      QString texto;
      for (const QLabel* l : w->findChildren<QLabel*>())
        texto += l->text() + u' ';
      falhas << QStringLiteral("%1: a message showed: %2").arg(nome, texto);
      w->close();
    });
    abre();
  }
  if (!vista) {
    if (QWidget* w = JanelaVisivel(nome))
      verifica(w);
    else
      falhas << QStringLiteral("%1 did not show").arg(nome);
  }
  return falhas;
}

}  // namespace testsupport
