// The entry of the upload module: the program looks it up by name once it has loaded the
// module (filetools/uploadloader.h).

#include "filetools/uploader.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSurfaceFormat>

// Qt Gui's own setter of the application-wide shared OpenGL context.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The web engine shares its OpenGL resources through the application-wide context, which
// Qt makes when the application starts if it is asked to before. A program that links the
// engine asks for it at its start; this one loads the engine later, so it makes the context
// here, as Qt would have, before the first browser.
void shareOpenGLContexts()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGLRhi);
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

}  // namespace

extern "C" Q_DECL_EXPORT void Zararo_Show_Upload_Window()
{
    static const bool shared = (shareOpenGLContexts(), true);
    Q_UNUSED(shared);
    Uploader::Show();
}
