integer i
]0;owned
