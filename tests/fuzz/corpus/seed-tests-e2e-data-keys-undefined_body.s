<F1> Nothing()
