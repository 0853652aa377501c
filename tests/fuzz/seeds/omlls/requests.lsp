Content-Length: 150

{"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///omlls-fuzz/m.s"},"position":{"line":3,"character":10}}}Content-Length: 154

{"jsonrpc":"2.0","id":2,"method":"textDocument/definition","params":{"textDocument":{"uri":"file:///omlls-fuzz/m.s"},"position":{"line":2,"character":6}}}Content-Length: 154

{"jsonrpc":"2.0","id":3,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///omlls-fuzz/m.s"},"position":{"line":3,"character":9}}}Content-Length: 158

{"jsonrpc":"2.0","id":4,"method":"textDocument/signatureHelp","params":{"textDocument":{"uri":"file:///omlls-fuzz/m.s"},"position":{"line":3,"character":15}}}Content-Length: 122

{"jsonrpc":"2.0","id":5,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///omlls-fuzz/m.s"}}}Content-Length: 192

{"jsonrpc":"2.0","id":6,"method":"textDocument/references","params":{"textDocument":{"uri":"file:///omlls-fuzz/m.s"},"position":{"line":0,"character":8},"context":{"includeDeclaration":true}}}Content-Length: 157

{"jsonrpc":"2.0","id":7,"method":"textDocument/prepareRename","params":{"textDocument":{"uri":"file:///omlls-fuzz/m.s"},"position":{"line":0,"character":8}}}Content-Length: 164

{"jsonrpc":"2.0","id":8,"method":"textDocument/rename","params":{"textDocument":{"uri":"file:///omlls-fuzz/m.s"},"position":{"line":0,"character":8},"newName":"m"}}Content-Length: 120

{"jsonrpc":"2.0","id":9,"method":"textDocument/foldingRange","params":{"textDocument":{"uri":"file:///omlls-fuzz/m.s"}}}Content-Length: 77

{"jsonrpc":"2.0","id":10,"method":"workspace/symbol","params":{"query":"ma"}}Content-Length: 232

{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///omlls-fuzz/m.s","version":2},"contentChanges":[{"range":{"start":{"line":2,"character":2},"end":{"line":2,"character":4}},"text":"while"}]}}Content-Length: 150

{"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///omlls-fuzz/m.s"},"position":{"line":3,"character":10}}}Content-Length: 154

{"jsonrpc":"2.0","id":2,"method":"textDocument/definition","params":{"textDocument":{"uri":"file:///omlls-fuzz/m.s"},"position":{"line":2,"character":6}}}Content-Length: 154

{"jsonrpc":"2.0","id":3,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///omlls-fuzz/m.s"},"position":{"line":3,"character":9}}}Content-Length: 63

{"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":11}}Content-Length: 45

{"jsonrpc":"2.0","id":11,"method":"shutdown"}Content-Length: 33

{"jsonrpc":"2.0","method":"exit"}