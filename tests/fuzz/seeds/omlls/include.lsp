Content-Length: 223

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///omlls-fuzz/inc.sh","languageId":"oml","version":1,"text":"proc Helper(integer a, string b)\n  break\nend\n<F9> Helper(1, \"x\")\n"}}}Content-Length: 266

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///omlls-fuzz/k.ui","languageId":"oml","version":1,"text":"#include \"inc.sh\"\nconfig\n  Insert = True\nendconfig\nmenu M()\n  \"&Go\", Helper(2, \"\")\nend\n/* proc X() */\n"}}}Content-Length: 151

{"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///omlls-fuzz/k.ui"},"position":{"line":5,"character":10}}}Content-Length: 112

{"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":"file:///omlls-fuzz/inc.sh"}}}Content-Length: 198

[{"jsonrpc":"2.0","id":2,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///omlls-fuzz/inc.sh"},"position":{"line":3,"character":2}}},{"jsonrpc":"2.0","id":3,"result":null}]