'use strict';
// The client half of the OML extension: it starts the omlls language server
// for OML sources and talks to it over the server's standard input and
// output. Highlighting and the editing rules come from the grammar and the
// language configuration alone, so they work while no server is installed.

const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

const defaultServerPath = 'omlls';

let client = null;

function configuredServerPath() {
  const configured = vscode.workspace.getConfiguration('oml').get('server.path');
  if (typeof configured !== 'string' || configured.trim() === '') return defaultServerPath;
  return configured.trim();
}

// Without a transport the client passes the server no arguments and speaks
// over its standard streams; the server is started in the workspace folder,
// the folder that include names are read against.
function createClient(serverPath) {
  const serverOptions = { command: serverPath };
  const clientOptions = {
    documentSelector: [
      { scheme: 'file', language: 'oml' },
      { scheme: 'untitled', language: 'oml' },
    ],
  };
  // The id "oml" makes the client read its trace level from oml.trace.server.
  return new LanguageClient('oml', 'OML Language Server', serverOptions, clientOptions);
}

async function startClient() {
  const serverPath = configuredServerPath();
  const starting = createClient(serverPath);
  client = starting;
  try {
    await starting.start();
  } catch (error) {
    if (client === starting) client = null;
    const reason = error && error.message ? error.message : String(error);
    vscode.window.showWarningMessage(
      `OML: the language server "${serverPath}" could not be started (${reason}). ` +
        'Install omlls or set oml.server.path; highlighting works without it.');
  }
}

async function stopClient() {
  if (!client) return;
  const running = client;
  client = null;
  try {
    await running.stop();
  } catch (error) {
    // A server that already died cannot be stopped; there is nothing left to end.
  }
}

async function restartClient() {
  await stopClient();
  await startClient();
}

function activate(context) {
  context.subscriptions.push(
    vscode.commands.registerCommand('oml.restartServer', restartClient),
    vscode.workspace.onDidChangeConfiguration((event) => {
      if (event.affectsConfiguration('oml.server.path')) restartClient();
    }),
  );
  return startClient();
}

function deactivate() {
  return stopClient();
}

module.exports = { activate, deactivate };
